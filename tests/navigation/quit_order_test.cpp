// Quit lets the window go before the resume file is written: the file's sync
// may wait on a busy disk, and the viewer should not watch a dead window.
#include <functional>

#include "nav_fixture.h"
#include "navigation/presentation.h"
#include "platform/backend.h"

namespace talpa::navtest {
namespace {

// The headless backend, noting what the resume file held when the window went.
class WatchedBackend final : public Backend {
 public:
  WatchedBackend(std::unique_ptr<Backend> inner, std::function<void()> on_close_window)
      : inner_(std::move(inner)), on_close_window_(std::move(on_close_window)) {}
  bool Open(const std::string& title) override { return inner_->Open(title); }
  void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
  uint64_t NowMs() override { return inner_->NowMs(); }
  void Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) override {
    inner_->Sleep(ms, devices, video);
  }
  void Idle(uint64_t deadline_ms, InputDevices& devices, const VideoMemory& video) override {
    inner_->Idle(deadline_ms, devices, video);
  }
  void Pump(InputDevices& devices) override { inner_->Pump(devices); }
  void Present(const VideoMemory& video) override { inner_->Present(video); }
  void Tone(uint32_t hz, uint64_t at_ms) override { inner_->Tone(hz, at_ms); }
  void SetMouseCursor(bool visible, int x, int y) override {
    inner_->SetMouseCursor(visible, x, y);
  }
  void WarpMouse(int x, int y) override { inner_->WarpMouse(x, y); }
  void CloseWindow() override { on_close_window_(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<Backend> inner_;
  std::function<void()> on_close_window_;
};

class QuitOrderTest : public NavTest {};

TEST_F(QuitOrderTest, WindowGoesBeforeTheResumeFileIsWritten) {
  WritePresentation(3);
  Write("resume", "3\r\n");
  Session& s = Start(16, "NQy");
  std::vector<std::string> held;  // the resume file at each CloseWindow
  s.platform.backend = std::make_unique<WatchedBackend>(std::move(s.platform.backend),
                                                        [&] { held.push_back(Read("resume")); });
  RunPresentation(s, "talpa.cfg");
  EXPECT_EQ(held, std::vector<std::string>{"3\r\n"}) << "once, before the file changed";
  EXPECT_EQ(Read("resume"), "2\r\n");
}

}  // namespace
}  // namespace talpa::navtest
