/*
 * Starts a private X server, the player and helper programs as child processes, then captures and
 * steers what that server shows. Spawn forks the children, and WaitOrKill reaps them within a time
 * limit; WindowRun::Ended can reap the player too, so status_ records whether its status was
 * already collected. The display name learnt from the server goes to the player as DISPLAY and to
 * Xlib for placing and clicking, so a server has to be ok() before anything is run on it. Screen
 * grabs pass through two outside tools and temporary files before they become an RgbImage.
 */
#include "xvfb_session.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/test_session.h"

namespace talpa::test {
namespace {

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits for `pid` at most `timeout_ms`; kills it after that.
int WaitOrKill(pid_t pid, int timeout_ms) {
  int status = 0;
  // Polls in 10 ms steps, so 3000 allows about 300 looks. A timeout of 0 skips the loop and kills
  // at once, which the callers use for children they are giving up on.
  for (int waited = 0; waited < timeout_ms; waited += 10) {
    // With WNOHANG, waitpid gives 0 while the child still runs. A child ended by a signal has no
    // exit code and is reported as -1, the same as one killed here.
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    SleepMs(10);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, const std::string& err,
            const std::string& cwd, const std::string& display,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
  const pid_t pid = ::fork();
  // The parent leaves here, with -1 if the fork failed; everything below runs in the child and
  // ends in exec or _exit(127).
  if (pid != 0) return pid;
  // Done before the files are opened, so relative output paths are resolved in `cwd`.
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int e = ::open(err.empty() ? "/dev/null" : err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(in, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Applied last and in order, so a caller's value replaces the defaults above, and of two entries
  // with the same name the later one wins.
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  // execvp takes pointers to writable characters, so the arguments are copied; the list must end
  // in a null pointer.
  std::vector<std::string> storage = argv;
  std::vector<char*> args;
  for (auto& a : storage) args.push_back(a.data());
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) : width_(width), height_(height) {
  // The server picks a free display itself and names it once it takes
  // connections: tests running side by side never share one.
  int fds[2];
  if (::pipe(fds) != 0) return;
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server inherits the pipe's write end under the same number, while the read end is closed
  // on exec. The parent must then close its own copy of the write end, or a server that dies would
  // not show up as end of file and the loop would use up its whole timeout.
  pid_ = Spawn(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      "", "", "", "");
  ::close(fds[1]);
  std::string number;
  for (int waited = 0; waited < 30000 && number.find('\n') == std::string::npos;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, 100);
    // Each poll is charged its full 100 ms even if data came sooner, so 30000 means at most 300
    // rounds.
    waited += 100;
    if (ready < 0) break;
    if (ready == 0) continue;
    char buf[16];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;  // the server ended (not installed, or failed)
    number.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  // A lone newline has size 1 and carries no number, so it counts as failure, as does text cut off
  // before the newline.
  if (number.find('\n') == std::string::npos || number.size() < 2) {
    if (pid_ > 0) WaitOrKill(pid_, 0);
    pid_ = -1;
    return;
  }
  // For example "7\n" becomes "7", and the display ":7".
  number.erase(number.find('\n'));
  display_ = ":" + number;
  ok_ = true;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    WaitOrKill(pid_, 3000);
  }
}

WindowRun::WindowRun(const XvfbServer& x, const std::vector<std::string>& args,
                     const std::string& cwd,
                     const std::vector<std::pair<std::string, std::string>>& env,
                     bool err_to_terminal) {
  const std::string dir = MakeTempDir("window-err");
  err_path_ = dir + "/err";
  out_path_ = dir + "/out";
  std::string err_target = err_path_;
  if (err_to_terminal) {
    // O_NONBLOCK lets DrainTerminal stop when nothing is waiting, and O_NOCTTY keeps this from
    // becoming the test process's controlling terminal.
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal_ >= 0 && ::grantpt(terminal_) == 0 && ::unlockpt(terminal_) == 0 &&
        ::ptsname(terminal_) != nullptr) {
      // Spawn opens the terminal's other end by this path, just as it would open the plain file.
      err_target = ::ptsname(terminal_);
    }
  }
  std::vector<std::string> argv{TALPA_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  // A sanitizer build's leak checker lists the suppressions it used on
  // standard error, which the tests read as the player's own words.
  std::vector<std::pair<std::string, std::string>> all = env;
  if (const char* lsan = std::getenv("LSAN_OPTIONS"); lsan && *lsan)
    all.insert(all.begin(), {"LSAN_OPTIONS", std::string(lsan) + ":print_suppressions=0"});
  // A run in a window keeps a recent list in the state folder: the tests'
  // runs keep theirs apart from the user's (set first, so a test may name its own).
  all.insert(all.begin(), {"XDG_STATE_HOME", dir + "/state"});
  pid_ = Spawn(argv, out_path_, err_target, cwd, x.display(), all);
}

WindowRun::~WindowRun() {
  // Only a run not yet reaped is killed: after that its process id may belong to another process.
  if (pid_ > 0 && status_ == -2) WaitOrKill(pid_, 0);
  if (terminal_ >= 0) ::close(terminal_);
}

bool WindowRun::Ended() {
  if (pid_ <= 0) return true;
  if (status_ != -2) return true;
  int status = 0;
  // A child's status can be collected only once, so it is stored for Wait, which then skips
  // waitpid.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

int WindowRun::Wait(int timeout_ms) {
  if (pid_ <= 0) return -1;
  if (status_ == -2) status_ = WaitOrKill(pid_, timeout_ms);
  return status_;
}

// Reading takes the text out of the terminal, so it is gathered in terminal_text_ and err() can
// return the whole of it on each call. The loop ends when nothing is waiting or the other end is
// closed.
void WindowRun::DrainTerminal() const {
  if (terminal_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(terminal_, buf, sizeof buf);
    if (n <= 0) break;
    terminal_text_.append(buf, static_cast<std::size_t>(n));
  }
}

std::string WindowRun::err() const {
  if (terminal_ < 0) return ReadFile(err_path_);
  DrainTerminal();
  return terminal_text_;
}

std::string WindowRun::out() const {
  return ReadFile(out_path_);
}

pid_t StartProgram(const std::vector<std::string>& argv, const XvfbServer& x,
                   const std::vector<std::pair<std::string, std::string>>& env) {
  return Spawn(argv, "", "", "", x.display(), env);
}

void StopProgram(pid_t pid, int timeout_ms) {
  ::kill(pid, SIGTERM);
  WaitOrKill(pid, timeout_ms);
}

int RunTool(const std::vector<std::string>& argv, const std::string& out_path) {
  const pid_t pid = Spawn(argv, out_path, "", "", "");
  return WaitOrKill(pid, 20000);
}

RgbImage GrabScreen(const XvfbServer& x, const std::string& dir) {
  RgbImage img;
  const std::string xwd = dir + "/screen.xwd", ppm = dir + "/screen.ppm";
  if (RunTool({"xwd", "-root", "-silent", "-display", x.display()}, xwd) != 0) return img;
  if (RunTool({"convert", "xwd:" + xwd, "-depth", "8", "ppm:" + ppm}, "") != 0) return img;
  std::ifstream f(ppm, std::ios::binary);
  // The header: magic, width, height, maximum, with # comments between.
  auto token = [&f]() {
    // A word starting with # drops the rest of its line, so "P6 # note" followed by "1280 720 255"
    // yields P6, 1280, 720 and 255.
    std::string t;
    while (f >> t && t[0] == '#') std::getline(f, t);
    return t;
  };
  const std::string magic = token();
  img.width = std::atoi(token().c_str());
  img.height = std::atoi(token().c_str());
  const int maxval = std::atoi(token().c_str());
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to equal whitespace.
  f.get();
  if (magic != "P6" || maxval != 255 || img.width <= 0 || img.height <= 0 || img.width > 8192 ||
      img.height > 8192)
    return {};
  // Three bytes a pixel, rows from the top: 1280 by 720 needs 2764800 bytes.
  img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
  f.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  // A short file fails the read and gives an empty image, not a partly filled one.
  if (!f) return {};
  return img;
}

namespace {

// Xlib and XTest without their headers: the few calls we need, looked up at run time.
struct XCalls {
  using Window = unsigned long;
  // These signatures are written by hand and must match the libraries' own, since the compiler
  // cannot check them; Display* is passed as void*.
  void* (*open)(const char*) = nullptr;
  int (*close)(void*) = nullptr;
  int (*sync)(void*, int) = nullptr;
  Window (*root)(void*) = nullptr;
  int (*query_tree)(void*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
  int (*move_resize)(void*, Window, int, int, unsigned, unsigned) = nullptr;
  int (*free)(void*) = nullptr;
  int (*fake_motion)(void*, int, int, int, unsigned long) = nullptr;
  int (*fake_button)(void*, unsigned, int, unsigned long) = nullptr;

  // The libraries stay loaded, which keeps the pointers valid after this returns. One missing
  // library or function makes the whole load fail.
  bool Load() {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    Get(x11, "XOpenDisplay", open);
    Get(x11, "XCloseDisplay", close);
    Get(x11, "XSync", sync);
    Get(x11, "XDefaultRootWindow", root);
    Get(x11, "XQueryTree", query_tree);
    Get(x11, "XMoveResizeWindow", move_resize);
    Get(x11, "XFree", free);
    Get(xtst, "XTestFakeMotionEvent", fake_motion);
    Get(xtst, "XTestFakeButtonEvent", fake_button);
    return open && close && sync && root && query_tree && move_resize && free && fake_motion &&
           fake_button;
  }
  // F is deduced from the field passed in, so the looked-up address is cast to that field's own
  // type.
  template <typename F>
  static void Get(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(::dlsym(lib, name));
  }
};

}  // namespace

bool PlaceWindow(const XvfbServer& x, int width, int height) {
  XCalls xc;
  if (!xc.Load()) return false;
  void* dpy = xc.open(x.display().c_str());
  if (!dpy) return false;
  XCalls::Window root_ret = 0, parent = 0;
  XCalls::Window* children = nullptr;
  unsigned count = 0;
  bool placed = false;
  // Without a window manager the player's window is the root's only child.
  // A loaded machine (or a sanitizer build) may take seconds to open it.
  for (int waited_ms = 0; !placed && waited_ms < 15000; waited_ms += 50) {
    if (xc.query_tree(dpy, xc.root(dpy), &root_ret, &parent, &children, &count) && count > 0) {
      // XQueryTree lists children from bottom to top, so the last is the topmost. The count check
      // matters, as count - 1 would wrap around at 0.
      xc.move_resize(dpy, children[count - 1], 0, 0, static_cast<unsigned>(width),
                     static_cast<unsigned>(height));
      placed = true;
    }
    // Xlib allocates the list for each query. Resetting the pointer prevents a second free if the
    // next query fails.
    if (children) xc.free(children);
    children = nullptr;
    if (!placed) SleepMs(50);
  }
  // Requests are buffered; this sends the move and waits until the server has processed it, before
  // the connection closes.
  xc.sync(dpy, 0);
  xc.close(dpy);
  return placed;
}

bool ClickAt(const XvfbServer& x, int sx, int sy) {
  XCalls xc;
  if (!xc.Load()) return false;
  void* dpy = xc.open(x.display().c_str());
  if (!dpy) return false;
  // Motion, press and release are each synced and 100 ms apart, so the player has time to handle
  // the pointer's arrival before the press and sees the button held down for a moment.
  xc.fake_motion(dpy, 0, sx, sy, 0);
  xc.sync(dpy, 0);
  SleepMs(100);
  // Button 1 is the left one; the next argument is 1 for press and 0 for release, and the last is
  // the delay.
  xc.fake_button(dpy, 1, 1, 0);
  xc.sync(dpy, 0);
  SleepMs(100);
  xc.fake_button(dpy, 1, 0, 0);
  xc.sync(dpy, 0);
  xc.close(dpy);
  return true;
}

}  // namespace talpa::test
