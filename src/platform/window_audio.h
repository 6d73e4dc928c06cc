#pragma once
// The speaker on an SDL audio device: 48 kHz mono, 512-frame buffers, the
// synthesis in SquareSynth. Without a device the speaker is silent.

#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/square_synth.h"

namespace talpa {

class WindowAudio {
 public:
  explicit WindowAudio(std::chrono::steady_clock::time_point start) : start_(start) {}
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;
  ~WindowAudio() { Close(); }

  // Opens the device; false (and silence) when there is none. Tone opens it
  // when first needed.
  bool Open();
  void Close();
  // A tone change stamped on the run's clock.
  void Tone(uint32_t hz, uint64_t at_ms);

 private:
  static void Callback(void* self, Uint8* stream, int len);
  uint64_t NowMs() const;

  std::chrono::steady_clock::time_point start_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool tried_ = false;
  std::mutex mutex_;  // guards synth_: the callback runs on SDL's audio thread
  SquareSynth synth_;
};

}  // namespace talpa
