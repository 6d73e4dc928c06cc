#include "platform/window/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/os/os.h"
#include "platform/output/terminal_text.h"

namespace talpa {
namespace {

// The sound libraries under SDL print their own failures to standard error
// (several lines when there is no device); the player says it in one line.
class QuietStderr {
 public:
  QuietStderr() : saved_(os::SilenceStandardError()) {}
  ~QuietStderr() { os::RestoreStandardError(saved_); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

bool WindowAudio::Open() {
  if (device_ != 0) return true;
  const QuietStderr quiet;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
  }
  if (quiet_event_ == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    quiet_event_ = type == static_cast<Uint32>(-1) ? 0 : type;
  }
  SDL_AudioSpec want{};
  want.freq = sound::kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &WindowAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device plays.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quiet_posted_ = false;
    quiet_frames_ = 0;
  }
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Asked once only: no device-watching thread is kept for nothing.
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowAudio::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void WindowAudio::Wake() {
  // The device opens with a sound: a silent player keeps no audio thread
  // waking the machine. A device that cannot be had is asked once.
  if (device_ != 0 || failed_) return;
  if (!Open()) {
    failed_ = true;
    WriteUserLine("talpa", "no sound device: playing silently");
  }
}

void WindowAudio::Tone(uint32_t hz, uint64_t at_ms) {
  const bool closed = device_ == 0;
  const auto asked = trace_ ? std::chrono::steady_clock::now() : start_;
  if (hz != 0) Wake();
  if (device_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.Tone(hz, static_cast<double>(at_ms));
  if (trace_ && hz != 0 && !tone_asked_) {
    tone_asked_ = asked;
    tone_opened_device_ = closed;
  }
}

void WindowAudio::Play(std::shared_ptr<const sound::Sound> sound, uint64_t at_ms) {
  Wake();
  if (device_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.Play(std::move(sound), static_cast<double>(at_ms));
}

void WindowAudio::StopSounds(uint64_t at_ms) {
  if (device_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.StopSounds(static_cast<double>(at_ms));
}

void WindowAudio::SetVolume(int volume, bool muted, uint64_t at_ms) {
  // Kept even without a device: it opens later with this volume.
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.SetVolume(volume, muted, static_cast<double>(at_ms));
}

void WindowAudio::CloseIfQuiet() {
  if (device_ == 0) return;
  bool quiet = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quiet = mixer_.Quiet();
  }
  // Outside our lock: closing waits for a running callback, which takes it.
  if (quiet) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

uint64_t WindowAudio::NowMs() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void WindowAudio::TraceToneStart(const float* samples, int frames) {
  if (std::none_of(samples, samples + frames, [](float v) { return v != 0.0f; })) return;
  const std::chrono::duration<double, std::milli> after =
      std::chrono::steady_clock::now() - *tone_asked_;
  char line[96];
  std::snprintf(line, sizeof line, "tone heard %.2f ms after its command (%s)", after.count(),
                tone_opened_device_ ? "device opened for it" : "device open");
  WriteUserLine("talpa", line);
  tone_asked_.reset();
}

void WindowAudio::Callback(void* self, Uint8* stream, int len) {
  auto& audio = *static_cast<WindowAudio*>(self);
  const int frames = len / static_cast<int>(sizeof(float));
  std::lock_guard<std::mutex> lock(audio.mutex_);
  const double start_ms = audio.clock_.BufferStart(frames, static_cast<double>(audio.NowMs()));
  audio.mixer_.Render(reinterpret_cast<float*>(stream), frames, start_ms);
  if (audio.tone_asked_) audio.TraceToneStart(reinterpret_cast<const float*>(stream), frames);
  audio.quiet_frames_ = audio.mixer_.Quiet() ? audio.quiet_frames_ + frames : 0;
  if (audio.quiet_frames_ >= kQuietFramesBeforeClose && !audio.quiet_posted_ &&
      audio.quiet_event_ != 0) {
    audio.quiet_posted_ = true;
    SDL_Event e{};
    e.type = audio.quiet_event_;
    SDL_PushEvent(&e);
  }
}

}  // namespace talpa
