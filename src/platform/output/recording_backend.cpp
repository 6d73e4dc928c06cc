#include "platform/output/recording_backend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/frame/window_frame.h"
#include "platform/platform.h"

namespace talpa {
namespace {

// As --audio-out's track mixes: the same blocks from the same starts give
// the same samples.
constexpr uint64_t kBlockFrames = 4096;

int64_t TickAt(uint64_t ms) {
  return static_cast<int64_t>(ms * kVideoTicksPerSecond / 1000);
}

}  // namespace

RecordingBackend::RecordingBackend(std::unique_ptr<VideoFile> file, Size picture, uint64_t now_ms)
    : file_(std::move(file)),
      picture_(picture),
      now_ms_(now_ms),
      scaled_(static_cast<std::size_t>(picture.w) * static_cast<std::size_t>(picture.h)) {
  standing_tick_ = TickAt(now_ms);
}

RecordingBackend::~RecordingBackend() = default;

void RecordingBackend::Stop(const Status& status) {
  failure_ = status.reason();
  done_ = true;
  throw RunEnd{1};
}

void RecordingBackend::Sleep(uint32_t ms, InputDevices&, const VideoMemory&) {
  now_ms_ += ms;
  polled_since_.reset();
  Tick();
}

void RecordingBackend::Idle(uint64_t, InputDevices&, const VideoMemory&) {
  if (!polled_since_) polled_since_ = now_ms_;
  now_ms_ += 1;
  Tick();
}

void RecordingBackend::Pump(InputDevices&) {
  if (on_poll_) on_poll_();
}

void RecordingBackend::AdvanceSound(double ms, bool whole_blocks) {
  const auto target = static_cast<uint64_t>(std::max(0.0, ms) * sound::kMixRate / 1000.0);
  sound_block_.resize(kBlockFrames);
  while (mixed_frames_ < target) {
    // The track splits its blocks only where the sound changes; a block cut
    // elsewhere could round a sample otherwise.
    if (whole_blocks && target - mixed_frames_ < kBlockFrames) return;
    const auto frames = static_cast<int>(std::min(kBlockFrames, target - mixed_frames_));
    const double start_ms = static_cast<double>(mixed_frames_) * 1000.0 / sound::kMixRate;
    mixer_.Render(sound_block_.data(), frames, start_ms);
    mixed_frames_ += static_cast<uint64_t>(frames);
    Check(file_->AddSound(sound_block_.data(), static_cast<std::size_t>(frames)));
  }
}

void RecordingBackend::Emit(const Frame& frame, int64_t at, int64_t ticks) {
  scaler_.Scale(frame.pixels.data(), frame.size, frame.aspect, scaled_.data(), picture_);
  Check(file_->AddPicture(scaled_.data(), at, std::max<int64_t>(ticks, 1)));
  ++pictures_;
}

void RecordingBackend::Present(const VideoMemory& video) {
  if (done_) return;
  // The sound keeps pace with the pictures, for the file's interleaving.
  AdvanceSound(static_cast<double>(now_ms_), true);
  // The picture as the window shows it, without the mouse driver's arrow (a
  // snapshot has none either).
  rendered_.size = RenderFrame(video, DriverCursor{}, rendered_.pixels);
  rendered_.aspect = ShowsGraphics(video) ? video.aspect : kTextAspect;
  if (rendered_.SameAs(standing_) && !standing_.pixels.empty()) return;
  const int64_t tick = TickAt(now_ms_);
  // Within one tick the last frame is the one seen.
  if (tick > standing_tick_ && !standing_.pixels.empty()) {
    Emit(standing_, standing_tick_, tick - standing_tick_);
    standing_tick_ = tick;
  }
  std::swap(standing_, rendered_);
}

void RecordingBackend::Tone(uint32_t hz, uint64_t at_ms) {
  if (done_) return;
  AdvanceSound(static_cast<double>(at_ms));
  mixer_.Tone(hz, static_cast<double>(at_ms));
}

void RecordingBackend::PlaySound(std::shared_ptr<const sound::Sound> sound, uint64_t at_ms) {
  if (done_) return;
  AdvanceSound(static_cast<double>(at_ms));
  mixer_.Play(std::move(sound), static_cast<double>(at_ms));
}

void RecordingBackend::StopSounds(uint64_t at_ms) {
  if (done_) return;
  AdvanceSound(static_cast<double>(at_ms));
  mixer_.StopSounds(static_cast<double>(at_ms));
}

void RecordingBackend::SetVolume(int volume, bool muted, uint64_t at_ms) {
  if (done_) return;
  AdvanceSound(static_cast<double>(at_ms));
  mixer_.SetVolume(volume, muted, static_cast<double>(at_ms));
}

Status RecordingBackend::Finish() {
  if (done_) return failure_.empty() ? Status() : Status(Fail(failure_));
  done_ = true;
  try {
    AdvanceSound(static_cast<double>(now_ms_));
    // The run's length rounded to the nearest tick; the last picture stands
    // at least one.
    const int64_t end = std::max(static_cast<int64_t>(std::llround(static_cast<double>(now_ms_) *
                                                                   kVideoTicksPerSecond / 1000.0)),
                                 standing_tick_ + 1);
    if (!standing_.pixels.empty()) {
      // Held to the end, the last picture comes once more in the last tick:
      // the video's last frame is where it ends, for tools that go by frames.
      const int64_t last = end - 1;
      Emit(standing_, standing_tick_, last - standing_tick_);
      if (last > standing_tick_) Emit(standing_, last, 1);
    }
  } catch (const RunEnd&) {
    return Fail(failure_);
  }
  Status finished = file_->Finish();
  if (!finished) failure_ = finished.reason();
  return finished;
}

void RecordingBackend::Abandon() {
  done_ = true;
  if (file_) file_->Abandon();
}

}  // namespace talpa
