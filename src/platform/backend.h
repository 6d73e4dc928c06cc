#pragma once
// The one polymorphic seam: what differs between a real window and the
// headless run. Everything else in platform/ is shared by both.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/input_devices.h"
#include "platform/video_memory.h"
#include "sound/sound.h"

namespace talpa {

struct Platform;
struct PlatformConfig;

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the display (window, audio). False when no display can be had.
  virtual bool Open(const std::string& title) = 0;
  virtual void SetTitle(const std::string& title) = 0;

  // Milliseconds since the run started (virtual in headless).
  virtual uint64_t NowMs() = 0;
  // Lets `ms` pass without busy waiting: headless advances the clock at once;
  // the window sleeps while it keeps presenting and collecting events.
  virtual void Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) = 0;
  // A poll found no input and will poll again: headless advances the clock by
  // 1 ms; the window presents and blocks until an event or the deadline.
  virtual void Idle(uint64_t deadline_ms, InputDevices& devices, const VideoMemory& video) = 0;
  // Moves pending window events into the devices (keys, mouse, close).
  virtual void Pump(InputDevices& devices) = 0;
  // Shows the frame if it changed since the last present.
  virtual void Present(const VideoMemory& video) = 0;

  // The speaker: a square wave of `hz`, or silence for 0, from `at_ms` on.
  virtual void Tone(uint32_t hz, uint64_t at_ms) = 0;
  // Sound files and speech into the same output; without one, nothing. The
  // sound is taken by value: a backend that plays it keeps its own share.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void PlaySound(std::shared_ptr<const sound::Sound>, uint64_t /*at_ms*/) {}
  virtual void StopSounds(uint64_t /*at_ms*/) {}
  virtual void SetVolume(int /*volume*/, bool /*muted*/, uint64_t /*at_ms*/) {}
  struct Volume {
    int volume;
    bool muted;
  };
  // A volume the user set with the window's keys since the last call.
  virtual std::optional<Volume> TakeVolumeChange() { return std::nullopt; }
  // Reading aloud turned on or off with the window's key since the last call.
  virtual std::optional<bool> TakeReadAloudChange() { return std::nullopt; }

  // The words on the screen for a backend that hands them on (the page's live
  // region): the screen's once drawn, the menu's highlighted item as it
  // moves, the prompt as it waits. UTF-8, a line each.
  enum class Words : uint8_t { kScreen, kHighlight, kPrompt };
  virtual void ShowWords(Words /*what*/, const std::string& /*utf8*/) {}

  // The mouse driver's own cursor (drawn over the frame, never into it).
  virtual void SetMouseCursor(bool visible, int x, int y) = 0;
  // Moves the real pointer, if the backend has one.
  virtual void WarpMouse(int x, int y) = 0;

  // Shows a message to a user who may have no terminal (a desktop launcher);
  // nothing where the backend has no screen of its own.
  virtual void ShowMessage(const std::string& /*title*/, const std::string& /*text*/) {}

  // The run is ending: the window goes now, before the last writes (the
  // resume file) that may wait on a busy disk. Nothing is shown after it.
  virtual void CloseWindow() {}
  // The display failed under the run (an X error): the backend has ended the
  // run as a closed window does, and the run ends with status 1.
  virtual bool DisplayError() const { return false; }

  // Called once before the process ends.
  virtual void Close() = 0;

  // Called once the platform around the backend is complete, for backends
  // that report on the run (the browser's test hooks).
  virtual void Attach(const Platform&) {}
};

// The build's window: SDL's (platform/window) or the page's canvas
// (platform/browser); null when it cannot be made.
std::unique_ptr<Backend> MakeWindowBackend(const PlatformConfig& config);

}  // namespace talpa
