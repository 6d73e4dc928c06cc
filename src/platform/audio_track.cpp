/*
 * Renders the mixer into a WAV file in step with a clock the caller supplies, the count of written
 * frames marking how far it has come.
 */
#include "platform/audio_track.h"

#include <algorithm>

namespace talpa {
namespace {

constexpr uint64_t kBlockFrames = 4096;

}  // namespace

std::unique_ptr<AudioTrack> AudioTrack::Create(const std::string& path, std::string* error) {
  auto writer = WavWriter::Create(path, sound::kMixRate, error);
  if (!writer) return nullptr;
  return std::unique_ptr<AudioTrack>(new AudioTrack(std::move(writer)));
}

// A time at or before the last one writes nothing. Each block's start is derived from the frame
// count, so rounding doesn't add up.
void AudioTrack::AdvanceTo(double now_ms) {
  if (!writer_) return;
  const auto target = static_cast<uint64_t>(std::max(0.0, now_ms) * sound::kMixRate / 1000.0);
  buffer_.resize(kBlockFrames);
  while (written_frames_ < target) {
    const auto frames = static_cast<int>(std::min(kBlockFrames, target - written_frames_));
    const double start_ms = static_cast<double>(written_frames_) * 1000.0 / sound::kMixRate;
    mixer_.Render(buffer_.data(), frames, start_ms);
    writer_->Write(buffer_.data(), static_cast<std::size_t>(frames));
    written_frames_ += static_cast<uint64_t>(frames);
  }
}

// Closing drops the writer, so later advances do nothing and a second Finish returns false.
bool AudioTrack::Finish(double end_ms) {
  AdvanceTo(end_ms);
  if (!writer_) return false;
  const bool ok = writer_->Close();
  writer_.reset();
  return ok;
}

}  // namespace talpa
