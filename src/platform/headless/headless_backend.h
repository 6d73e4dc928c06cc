#pragma once
// The headless backend: no window, no audio, a virtual clock.

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace talpa {

class HeadlessBackend final : public Backend {
 public:
  bool Open(const std::string&) override { return true; }
  void SetTitle(const std::string&) override {}
  uint64_t NowMs() override { return now_ms_; }
  // Time passes at once: nothing to wait for without a display.
  void Sleep(uint32_t ms, InputDevices&, const VideoMemory&) override { now_ms_ += ms; }
  void Idle(uint64_t, InputDevices&, const VideoMemory&) override { now_ms_ += 1; }
  void Pump(InputDevices&) override {}
  void Present(const VideoMemory&) override {}
  void Tone(uint32_t, uint64_t) override {}
  void SetMouseCursor(bool, int, int) override {}
  void WarpMouse(int, int) override {}
  void Close() override {}

 private:
  uint64_t now_ms_ = 0;
};

}  // namespace talpa
