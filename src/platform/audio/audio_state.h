#pragma once
// What the platform keeps of the run's sound (audio/audio.h plays it).

#include <cstdint>
#include <memory>

namespace talpa {

namespace sound {
class Speech;
}  // namespace sound
class AudioTrack;

struct AudioState {
  AudioState();
  ~AudioState();
  int volume = 80;
  bool muted = false;
  std::unique_ptr<AudioTrack> track;         // --audio-out
  std::unique_ptr<AudioTrack> screen_track;  // --export: the screen being exported
  uint64_t screen_start_ms = 0;
  bool screen_sounded = false;
  std::unique_ptr<sound::Speech> speech;
  bool speech_tried = false;
  // Sounds play whole, whatever input comes (an export answers every wait
  // with keys of its own).
  bool uninterruptible = false;
  // --read-aloud: the screens' words spoken; a key ends what is being read.
  bool read_aloud = false;
  uint64_t reading_until_ms = 0;
};

}  // namespace talpa
