#include "platform/window_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace talpa {
namespace {

// The sound libraries under SDL print their own failures to standard error
// (several lines when there is no device); the player says it in one line.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) ::close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

bool WindowAudio::Open() {
  const QuietStderr quiet;
  if (device_ != 0) return true;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSynthRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &WindowAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Asked once only: no device-watching thread is kept for nothing.
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Safe to repeat, as the destructor does after an explicit close.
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

void WindowAudio::Tone(uint32_t hz, uint64_t at_ms) {
  // The device opens with the first tone: a silent presentation keeps no
  // audio thread waking the machine. A device that cannot be had is asked once.
  if (device_ == 0) {
    if (hz == 0 || tried_) return;
    tried_ = true;
    if (!Open()) {
      std::fprintf(stderr, "talpa: no sound device: playing silently\n");
      return;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  synth_.Queue(hz, at_ms);
}

uint64_t WindowAudio::NowMs() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void WindowAudio::Callback(void* self, Uint8* stream, int len) {
  auto& audio = *static_cast<WindowAudio*>(self);
  const int frames = len / static_cast<int>(sizeof(float));
  std::lock_guard<std::mutex> lock(audio.mutex_);
  audio.synth_.Render(reinterpret_cast<float*>(stream), frames, audio.NowMs());
}

}  // namespace talpa
