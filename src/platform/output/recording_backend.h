#pragma once
// The backend of --export-video: the headless run's virtual clock, and the
// run recorded as a viewer saw and heard it. Every frame presented becomes a
// picture from its moment on (on the video's 1/60 s ticks; a frame that
// changes nothing is no picture), and everything sounded is mixed as
// --audio-out mixes it, so the sound track holds the same samples.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame/window_viewport.h"
#include "platform/output/video_file.h"
#include "platform/output/video_picture.h"
#include "sound/mixer.h"

namespace talpa {

class RecordingBackend final : public Backend {
 public:
  // Records into `file`, whose pictures are `picture` pixels; the clock
  // goes on from `now_ms`.
  RecordingBackend(std::unique_ptr<VideoFile> file, Size picture, uint64_t now_ms);
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  bool Open(const std::string&) override { return true; }
  void SetTitle(const std::string&) override {}
  uint64_t NowMs() override { return now_ms_; }
  void Sleep(uint32_t ms, InputDevices&, const VideoMemory&) override;
  void Idle(uint64_t, InputDevices&, const VideoMemory&) override;
  void Pump(InputDevices&) override;
  void Present(const VideoMemory& video) override;
  void Tone(uint32_t hz, uint64_t at_ms) override;
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the backend's signature
  void PlaySound(std::shared_ptr<const sound::Sound> sound, uint64_t at_ms) override;
  void StopSounds(uint64_t at_ms) override;
  void SetVolume(int volume, bool muted, uint64_t at_ms) override;
  void SetMouseCursor(bool, int, int) override {}
  void WarpMouse(int, int) override {}
  void Close() override {}

  // Called whenever the run looks for input (each pump of the devices).
  void OnPoll(std::function<void()> hook) { on_poll_ = std::move(hook); }
  // Called whenever the clock has moved.
  void OnTick(std::function<void()> hook) { on_tick_ = std::move(hook); }
  // How long the run has only polled for input, with no pause between:
  // what a viewer sees as the run waiting for them.
  uint64_t PolledMs() const { return polled_since_ ? now_ms_ - *polled_since_ : 0; }
  bool Polling() const { return polled_since_.has_value(); }
  void ResetPolled() { polled_since_.reset(); }

  // The video ends now: the last picture stands until now, the sound is
  // mixed up to now, and the file is given its name.
  Status Finish();
  // The file goes (a failure elsewhere).
  void Abandon();
  // Why writing failed (the run then ended with status 1); "" while all is well.
  const std::string& failure() const { return failure_; }
  int64_t pictures() const { return pictures_; }

 private:
  struct Frame {
    Size size{};
    PixelAspect aspect{};
    std::vector<uint32_t> pixels;
    bool SameAs(const Frame& other) const { return size == other.size && pixels == other.pixels; }
  };
  // Writing failed: remembered, and the run ends with status 1.
  [[noreturn]] void Stop(const Status& status);
  void Check(const Status& status) {
    if (!status) Stop(status);
  }
  // Mixes and hands on the sound up to `ms` (with `whole_blocks`, only the
  // whole blocks before it), in the very blocks --audio-out's track mixes:
  // the same samples, to the bit.
  void AdvanceSound(double ms, bool whole_blocks = false);
  // Encodes `frame` from `at` for `ticks`.
  void Emit(const Frame& frame, int64_t at, int64_t ticks);
  void Tick() {
    if (on_tick_) on_tick_();
  }

  std::unique_ptr<VideoFile> file_;
  Size picture_;
  uint64_t now_ms_;
  std::optional<uint64_t> polled_since_;
  std::function<void()> on_poll_;
  std::function<void()> on_tick_;
  sound::Mixer mixer_;
  uint64_t mixed_frames_ = 0;
  std::vector<float> sound_block_;
  SharpScaler scaler_;
  std::vector<uint32_t> scaled_;
  // The picture standing now, from its tick on: encoded once the next one
  // comes (or the video ends), when it is known how long it stood.
  Frame standing_;
  int64_t standing_tick_ = 0;
  Frame rendered_;  // the frame just presented
  int64_t pictures_ = 0;
  bool done_ = false;
  std::string failure_;
};

}  // namespace talpa
