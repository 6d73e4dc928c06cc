#pragma once
// Running the player in a real window: a private Xvfb server, the binary with
// a timeout, a grab of the X screen, and pointer clicks through XTest.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace talpa::test {

class XvfbServer {
 public:
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return ok_; }
  const std::string& display() const { return display_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
  std::string display_;
  int width_ = 0, height_ = 0;
};

// The talpa binary in the window, started in `cwd`; waited for at most `timeout_ms`.
class WindowRun {
 public:
  // `env`: variables set for the player on top of the defaults (the dummy audio driver).
  // With `err_to_terminal` its standard error is a terminal (a pseudo-terminal
  // read back into err()), as when started from a shell.
  WindowRun(const XvfbServer& x, const std::vector<std::string>& args, const std::string& cwd,
            const std::vector<std::pair<std::string, std::string>>& env = {},
            bool err_to_terminal = false);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;
  // Waits for the end; -1 when it had to be killed.
  int Wait(int timeout_ms);
  // True once the run has ended (its status is then kept for Wait).
  bool Ended();
  pid_t pid() const { return pid_; }
  std::string err() const;
  std::string out() const;

 private:
  pid_t pid_ = -1;
  int status_ = -2;  // -2: still running
  int terminal_ = -1;
  std::string err_path_, out_path_;
  mutable std::string terminal_text_;  // what came through the terminal so far
  void DrainTerminal() const;
};

// A helper program on the server (a window manager), stopped by StopProgram.
pid_t StartProgram(const std::vector<std::string>& argv, const XvfbServer& x,
                   const std::vector<std::pair<std::string, std::string>>& env = {});
void StopProgram(pid_t pid, int timeout_ms);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool Dark(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return rgb[i] < 16 && rgb[i + 1] < 16 && rgb[i + 2] < 16;
  }
};
// The whole X screen (xwd, converted by ImageMagick); empty when the tools fail.
RgbImage GrabScreen(const XvfbServer& x, const std::string& dir);

// Moves the player's window to the screen's top left corner and gives it this
// size (as a window manager would), waiting up to 15 s for it to appear. False
// when no window appears (or Xlib cannot be had, which a machine with SDL's
// X11 driver always has).
bool PlaceWindow(const XvfbServer& x, int width, int height);

// Moves the X pointer to (x, y) of the screen and clicks the left button.
// False when XTest is not available (libxtst6 is a listed dependency).
bool ClickAt(const XvfbServer& x, int sx, int sy);

// Runs a program without a shell; its exit status, -1 when it could not run.
int RunTool(const std::vector<std::string>& argv, const std::string& out_path);

}  // namespace talpa::test
