// The PC speaker: a square wave or silence; --sound-log records each change.

#include <string>

#include "platform/audio/audio.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace talpa {

void SpeakerTone(Platform& p, uint32_t hz) {
  if (hz == p.last_tone_hz) return;
  const uint64_t now = NowMs(p);
  p.last_tone_hz = hz;
  p.backend->Tone(hz, now);
  TrackTone(p, hz, now);
  p.sound_log.Line(std::to_string(now) + " " + std::to_string(hz));
}

void SpeakerOff(Platform& p) {
  SpeakerTone(p, 0);
}

}  // namespace talpa
