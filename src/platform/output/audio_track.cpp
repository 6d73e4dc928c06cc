#include "platform/output/audio_track.h"

#include <algorithm>
#include <utility>

#include "platform/os/stop_signals.h"

namespace talpa {
namespace {

constexpr uint64_t kBlockFrames = 4096;

}  // namespace

Result<std::unique_ptr<AudioTrack>> AudioTrack::Create(const std::string& path) {
  Result<std::unique_ptr<WavWriter>> writer = WavWriter::Create(path, sound::kMixRate);
  if (!writer) return writer.error();
  return std::unique_ptr<AudioTrack>(new AudioTrack(std::move(*writer)));
}

std::unique_ptr<AudioTrack> AudioTrack::CreateOnSound(const std::string& path) {
  return std::unique_ptr<AudioTrack>(new AudioTrack(path));
}

bool AudioTrack::Open() {
  waiting_ = false;
  file_tried_ = true;
  // A track that cannot be made is left out, as that of a screen that sounds nothing.
  writer_ = WavWriter::Create(path_, sound::kMixRate).value_or(nullptr);
  if (!writer_) return false;
  const std::vector<float> silence(kBlockFrames, 0.0f);
  for (uint64_t left = silent_frames_; left > 0 && !StopSignalReceived();) {
    const uint64_t frames = std::min(kBlockFrames, left);
    writer_->Write(silence.data(), static_cast<std::size_t>(frames));
    left -= frames;
  }
  return true;
}

void AudioTrack::AdvanceTo(double now_ms) {
  if (!writer_ && !waiting_) return;
  const auto target = static_cast<uint64_t>(std::max(0.0, now_ms) * sound::kMixRate / 1000.0);
  buffer_.resize(kBlockFrames);
  while (written_frames_ < target) {
    // Minutes of sound take a second or more to mix: a stop signal ends the
    // track where the mixing got to.
    if (StopSignalReceived()) return;
    const auto frames = static_cast<int>(std::min(kBlockFrames, target - written_frames_));
    const double start_ms = static_cast<double>(written_frames_) * 1000.0 / sound::kMixRate;
    mixer_.Render(buffer_.data(), frames, start_ms);
    written_frames_ += static_cast<uint64_t>(frames);
    if (waiting_) {
      // Silence is written as zeros however its sign came out.
      if (std::all_of(buffer_.begin(), buffer_.begin() + frames,
                      [](float v) { return v == 0.0f; })) {
        silent_frames_ += static_cast<uint64_t>(frames);
        continue;
      }
      if (!Open()) return;
    }
    writer_->Write(buffer_.data(), static_cast<std::size_t>(frames));
  }
}

bool AudioTrack::Finish(double end_ms, bool keep) {
  if (!keep && waiting_) return false;
  AdvanceTo(end_ms);
  // Stopped: the silence mixed so far is not worth minutes of writing.
  if (waiting_ && (StopSignalReceived() || !Open())) return false;
  if (!writer_) return false;
  const bool ok = writer_->Close();
  writer_.reset();
  return ok;
}

}  // namespace talpa
