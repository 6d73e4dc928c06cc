#pragma once
// The run's sound on an SDL audio device: the one mixer at 48 kHz mono in
// 512-frame buffers. The device opens with the first sound and closes once
// nothing has sounded for a moment: a paused SDL device still wakes its
// thread for every buffer, a closed one never. The next sound opens it again
// and starts from silence, so without a click. Without a device the run is
// silent.

#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "sound/mixer.h"

namespace talpa {

class WindowAudio {
 public:
  explicit WindowAudio(std::chrono::steady_clock::time_point start) : start_(start) {}
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;
  ~WindowAudio() { Close(); }

  // Each tone's start is written to standard error: how long after its
  // command the first sounding samples reached the device (bench/tone_latency.sh).
  void TraceToneStarts() { trace_ = true; }
  // Opens the device; false (and silence) when there is none.
  bool Open();
  void Close();
  // Changes stamped on the run's clock.
  void Tone(uint32_t hz, uint64_t at_ms);
  void Play(std::shared_ptr<const sound::Sound> sound, uint64_t at_ms);
  void StopSounds(uint64_t at_ms);
  void SetVolume(int volume, bool muted, uint64_t at_ms);

  // The event the audio thread posts when the output has gone quiet.
  uint32_t QuietEvent() const { return quiet_event_; }
  // Closes the device if nothing sounds (the main thread, on QuietEvent).
  void CloseIfQuiet();
  bool Running() const { return device_ != 0; }
  // Quiet output for this long lets the device close; shorter gaps, as
  // between the notes of a tune, keep it open.
  static constexpr int kQuietFramesBeforeClose = sound::kMixRate / 2;

 private:
  static void Callback(void* self, Uint8* stream, int len);
  // Opens or resumes the device for a sound.
  void Wake();
  // Traced, on the audio thread: the first sounding buffer after a tone's command.
  void TraceToneStart(const float* samples, int frames);
  uint64_t NowMs() const;

  std::chrono::steady_clock::time_point start_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool failed_ = false;  // no device could be had: not asked again
  uint32_t quiet_event_ = 0;
  std::mutex mutex_;  // guards what follows: the callback runs on SDL's audio thread
  sound::Mixer mixer_;
  sound::LiveClock clock_;
  bool quiet_posted_ = false;
  int quiet_frames_ = 0;
  bool trace_ = false;
  // Traced: when the tone not yet heard was commanded, and whether the device
  // had to be opened for it.
  std::optional<std::chrono::steady_clock::time_point> tone_asked_;
  bool tone_opened_device_ = false;
};

}  // namespace talpa
