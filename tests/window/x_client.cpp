/*
 * Drives and inspects an X display from the test's side, beside the program under test. A started
 * window manager counts as running once it frames a probe window; a client then finds a program's
 * window by process id, reads where it is and what it is titled, and sends it resizes, close
 * requests, keys and clicks. The client's methods share one connection. Those that change
 * something end in XSync, so the server has the request when they return, but the program reacts
 * in its own time: poll for the effect with WaitUntil.
 */
#include "x_client.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "support/test_session.h"

// After our own: Xlib defines Status, a name of ours, as a macro.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace talpa::test {
namespace {

Display* Dpy(void* d) {
  return static_cast<Display*>(d);
}

// A window may go at any moment (the player ends, a dialog closes): an error
// about it is an answer, not a reason to end the test program.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

// The condition is tried before the clock is read, so it runs at least once even with a timeout of
// 0, and once more after the last sleep. Time spent inside the condition is not cut short.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// In the order X tools use: {53, 40, 533, 400} gives "533x400+53+40".
std::string Show(const Rect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

WindowManager::WindowManager(const XvfbServer& x) {
  // Its settings and caches go into a home of its own.
  home_ = MakeTempDir("openbox-home");
  pid_ = StartProgram({"openbox", "--sm-disable"}, x, {{"HOME", home_}});
  // The handler belongs to the process, not to a connection, so it is set before the first request
  // and covers later connections too.
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(x.display().c_str());
  if (!d) return;
  // Up once it frames a window it did not see at its start: its check window
  // alone comes before it takes new windows (one mapped then stayed unmapped).
  const ::Window root = DefaultRootWindow(d);
  // Made as a direct child of the root: any other parent later on means that the manager has put a
  // frame around it.
  const ::Window probe = XCreateSimpleWindow(d, root, 0, 0, 16, 16, 0, 0, 0);
  XMapWindow(d, probe);
  XSync(d, False);
  ok_ = WaitUntil(
      [&] {
        ::Window r = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        const bool framed =
            XQueryTree(d, probe, &r, &parent, &children, &count) && parent != root && parent != 0;
        if (children) XFree(children);
        if (!framed) {
          // Asked again: a request that came before the manager is lost.
          XMapWindow(d, probe);
          XSync(d, False);
        }
        return framed;
      },
      15000);
  XDestroyWindow(d, probe);
  XSync(d, False);
  XCloseDisplay(d);
}

WindowManager::~WindowManager() {
  if (pid_ > 0) StopProgram(pid_, 3000);
}

XClient::XClient(const XvfbServer& x) {
  XSetErrorHandler(IgnoreXErrors);
  dpy_ = XOpenDisplay(x.display().c_str());
  // XTest without its development headers: three calls, looked up at run time.
  void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
  if (!xtst) return;
  fake_motion_ = reinterpret_cast<decltype(fake_motion_)>(::dlsym(xtst, "XTestFakeMotionEvent"));
  fake_button_ = reinterpret_cast<decltype(fake_button_)>(::dlsym(xtst, "XTestFakeButtonEvent"));
  fake_key_ = reinterpret_cast<decltype(fake_key_)>(::dlsym(xtst, "XTestFakeKeyEvent"));
  // All three or none: a missing one would be a null pointer called in Key or Click.
  xtest_ok_ = fake_motion_ && fake_button_ && fake_key_;
}

XClient::~XClient() {
  if (dpy_) XCloseDisplay(Dpy(dpy_));
}

unsigned long XClient::Intern(const char* name) {
  // False creates the atom if nobody has named it yet, so comparing with it simply finds no match.
  return XInternAtom(Dpy(dpy_), name, False);
}

// Walks the whole tree, not just the root's children, because a window manager moves program
// windows down into its frames. The root itself is not in the result.
std::vector<XClient::Window> XClient::AllWindows() {
  std::vector<Window> all;
  std::vector<Window> todo{DefaultRootWindow(Dpy(dpy_))};
  while (!todo.empty()) {
    const Window w = todo.back();
    todo.pop_back();
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // A window that went away since it was listed has no children to add, but stays in the result:
    // callers must cope with reads that fail.
    if (!XQueryTree(Dpy(dpy_), w, &root, &parent, &children, &count)) continue;
    for (unsigned i = 0; i < count; ++i) {
      all.push_back(children[i]);
      todo.push_back(children[i]);
    }
    if (children) XFree(children);
  }
  return all;
}

bool XClient::Mapped(Window w) {
  XWindowAttributes a{};
  // Viewable means that the ancestors are mapped too, so a window inside a hidden frame does not
  // count.
  return XGetWindowAttributes(Dpy(dpy_), w, &a) && a.map_state == IsViewable;
}

// The first item of a 32-bit property of whatever type, atoms included, or -1 if the window or the
// property is missing.
long XClient::Cardinal(Window w, const char* property) {
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long value = -1;
  if (XGetWindowProperty(Dpy(dpy_), w, Intern(property), 0, 1, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32) {
    // Xlib hands over format 32 items as longs, also where a long has 64 bits.
    value = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return value;
}

XClient::Window XClient::WaitForWindow(pid_t pid, int timeout_ms) {
  Window found = 0;
  WaitUntil(
      [&] {
        for (const Window w : AllWindows()) {
          // A window without a process id reads as -1 and matches no process. One without a type
          // also reads as -1, which is not the dialog atom, so it passes as a main window.
          if (Cardinal(w, "_NET_WM_PID") == pid && Mapped(w) &&
              Cardinal(w, "_NET_WM_WINDOW_TYPE") !=
                  static_cast<long>(Intern("_NET_WM_WINDOW_TYPE_DIALOG"))) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeout_ms);
  return found;
}

std::string XClient::Describe() {
  std::string out;
  for (const Window w : AllWindows()) {
    const long pid = Cardinal(w, "_NET_WM_PID");
    const std::string title = Title(w);
    if (pid < 0 && title.empty()) continue;
    XWindowAttributes a{};
    // If the window is gone the zeroed attributes stay, and it is listed as unmapped.
    XGetWindowAttributes(Dpy(dpy_), w, &a);
    out += "\n  window " + std::to_string(w) + " pid " + std::to_string(pid) + " \"" + title +
           "\" " +
           (a.map_state == IsViewable   ? "viewable"
            : a.map_state == IsUnmapped ? "unmapped"
                                        : "unviewable") +
           " " + Show(Geometry(w));
  }
  return out.empty() ? "\n  no window with a title or a process" : out;
}

// Looks once, without waiting, and gives 0 if no mapped dialog has exactly this title.
XClient::Window XClient::FindDialog(const std::string& title) {
  const long dialog = static_cast<long>(Intern("_NET_WM_WINDOW_TYPE_DIALOG"));
  for (const Window w : AllWindows()) {
    if (Cardinal(w, "_NET_WM_WINDOW_TYPE") == dialog && Mapped(w) && Title(w) == title) return w;
  }
  return 0;
}

Rect XClient::Geometry(Window w) {
  ::Window root = 0, child = 0;
  int x = 0, y = 0, rx = 0, ry = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(Dpy(dpy_), w, &root, &x, &y, &width, &height, &border, &depth)) return {};
  // XGetGeometry gives a position relative to the parent, which may be a frame. Translating the
  // window's own origin gives screen coordinates: at 1,20 inside a frame at 100,50, without
  // borders, it is 101,70.
  if (!XTranslateCoordinates(Dpy(dpy_), w, root, 0, 0, &rx, &ry, &child)) return {};
  return {rx, ry, static_cast<int>(width), static_cast<int>(height)};
}

// Climbs to the ancestor directly below the root: the manager's frame, or the window itself if
// nothing frames it.
Rect XClient::Outer(Window w) {
  const ::Window root_window = DefaultRootWindow(Dpy(dpy_));
  for (;;) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Dpy(dpy_), w, &root, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root_window || parent == 0) break;
    w = parent;
  }
  return Geometry(w);
}

Rect XClient::UsableArea() {
  Display* d = Dpy(dpy_);
  const ::Window root = DefaultRootWindow(d);
  Rect area{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The property holds four numbers per desktop; the first desktop's are read. Without a manager
  // to set it, the whole screen stands.
  if (XGetWindowProperty(d, root, Intern("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && count == 4) {
    const long* v = reinterpret_cast<long*>(data);
    area = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
            static_cast<int>(v[3])};
  }
  if (data) XFree(data);
  return area;
}

std::string XClient::Title(Window w) {
  std::string title;
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4096 bytes of title are read. An empty or missing one
  // falls back to the older WM_NAME below.
  if (XGetWindowProperty(Dpy(dpy_), w, Intern("_NET_WM_NAME"), 0, 1024, False,
                         Intern("UTF8_STRING"), &type, &format, &count, &after, &data) == Success &&
      data && format == 8) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(Dpy(dpy_), w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

void XClient::MoveResize(Window w, const Rect& r) {
  XMoveResizeWindow(Dpy(dpy_), w, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  XSync(Dpy(dpy_), False);
}

// Asks, as a title bar's close button does, instead of destroying the window: the program gets to
// end by itself, and the caller waits for that.
void XClient::Close(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = Intern("WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(Dpy(dpy_), w, False, NoEventMask, &e);
  XSync(Dpy(dpy_), False);
}

// Call before Key: faked keys go to whichever window has the focus.
void XClient::Focus(Window w) {
  XSetInputFocus(Dpy(dpy_), w, RevertToParent, CurrentTime);
  XSync(Dpy(dpy_), False);
}

bool XClient::Key(const std::string& combo) {
  if (!ok()) return false;
  std::vector<unsigned> codes;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = combo.find('+', start);
    // For "ctrl+F5" the first round takes 4 characters from 0, "ctrl"; the second starts at 5,
    // finds no plus and takes the rest, "F5".
    std::string name = combo.substr(start, plus == std::string::npos ? plus : plus - start);
    if (name == "alt") name = "Alt_L";
    if (name == "ctrl") name = "Control_L";
    if (name == "shift") name = "Shift_L";
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(Dpy(dpy_), sym);
    // Names are all resolved before anything is pressed, so an unknown one leaves no key held
    // down.
    if (code == 0) return false;
    codes.push_back(code);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  for (const unsigned c : codes) fake_key_(dpy_, c, True, CurrentTime);
  // Released in reverse, so the modifiers are still down when the main key comes up.
  for (auto c = codes.rbegin(); c != codes.rend(); ++c) fake_key_(dpy_, *c, False, CurrentTime);
  XSync(Dpy(dpy_), False);
  return true;
}

// The position is on the screen, not in a window: add the window's origin from Geometry.
bool XClient::Click(int x, int y, int hold_ms) {
  if (!ok()) return false;
  fake_motion_(dpy_, 0, x, y, CurrentTime);
  fake_button_(dpy_, 1, True, CurrentTime);
  if (hold_ms > 0) {
    // Sends the press off before the sleep; left in the output buffer, it would arrive together
    // with the release and the hold would be lost.
    XSync(Dpy(dpy_), False);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
  }
  fake_button_(dpy_, 1, False, CurrentTime);
  XSync(Dpy(dpy_), False);
  return true;
}

}  // namespace talpa::test
