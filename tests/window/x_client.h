#pragma once
// What a user and a window manager do to the player's window, through Xlib
// (and XTest for the keyboard and the pointer): find it, read where it is and
// what it is called, close it, type and click into it. Every wait is for a
// condition, bounded by a timeout, never a fixed pause.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "xvfb_session.h"

namespace talpa::test {

// Looks at `done` every 20 ms until it holds or `timeout_ms` have passed.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms);

// A window manager (openbox) on the server, up once it has named its check
// window on the root window, as EWMH window managers do.
class WindowManager {
 public:
  explicit WindowManager(const XvfbServer& x);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
  std::string home_;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};
std::string Show(const Rect& r);

class XClient {
 public:
  using Window = unsigned long;
  explicit XClient(const XvfbServer& x);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  // False when the server or XTest cannot be had.
  bool ok() const { return dpy_ != nullptr && xtest_ok_; }

  // The mapped top-level window of process `pid` (by its _NET_WM_PID); 0 when
  // none appears within `timeout_ms`.
  Window WaitForWindow(pid_t pid, int timeout_ms);
  // Every window of the server that has a title or a process: for messages.
  std::string Describe();
  // A mapped dialog window (_NET_WM_WINDOW_TYPE_DIALOG) titled `title`.
  Window FindDialog(const std::string& title);
  // The window's inside, in root coordinates; empty when it is gone.
  Rect Geometry(Window w);
  // The window with the window manager's frame around it (the root's child
  // that holds it): the window itself when nobody framed it.
  Rect Outer(Window w);
  // The area the window manager leaves to windows (_NET_WORKAREA), else the screen.
  Rect UsableArea();
  std::string Title(Window w);
  // Moves and sizes the window as a window manager would.
  void MoveResize(Window w, const Rect& r);
  // What a close button does: WM_DELETE_WINDOW to the window.
  void Close(Window w);
  // Gives the window the keyboard, as a click on it would.
  void Focus(Window w);
  // Presses and releases keys through XTest: "F11", "alt+Return", "ctrl+F5", "y".
  bool Key(const std::string& combo);
  // Moves the pointer to (x, y) of the screen and clicks the left button; a
  // `hold_ms` of 0 sends press and release in one flush, as a touchpad tap.
  bool Click(int x, int y, int hold_ms);

 private:
  std::vector<Window> AllWindows();
  bool Mapped(Window w);
  long Cardinal(Window w, const char* property);
  unsigned long Intern(const char* name);

  void* dpy_ = nullptr;  // Display*
  bool xtest_ok_ = false;
  int (*fake_motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*fake_button_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*fake_key_)(void*, unsigned, int, unsigned long) = nullptr;
};

}  // namespace talpa::test
