/*
 * Sends sounds, stops and volume changes to the backend and, stamped with the same moment, to the
 * run's track and the screen's track through ForEachTrack; for tones it serves the tracks alone.
 * PlaySoundAndWait blocks until its sound ends or input comes, while ReadAloud starts speech and
 * returns, leaving the expected end in reading_until_ms. BeginScreenTrack and EndScreenTrack
 * bracket one screen, and screen_sounded, set between them, decides whether its file stays.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/audio/sound_sources.h"
#include "platform/backend.h"
#include "platform/input/scripted_delivery.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/os/stop_signals.h"
#include "platform/output/audio_track.h"
#include "platform/platform.h"
#include "platform/presentation/presentation_root.h"
#include "sound/sound_file.h"
#include "sound/speech.h"

namespace talpa {
namespace {

// How often a wait looks for input while a sound plays.
constexpr uint64_t kPollMs = 10;

// A track is rendered up to the moment before `fn` changes its mixer, so the change is heard from
// there on and not in what came before.
template <typename Fn>
void ForEachTrack(Platform& p, uint64_t at_ms, Fn&& fn) {
  AudioState& a = p.audio;
  if (a.track) {
    a.track->AdvanceTo(static_cast<double>(at_ms));
    fn(*a.track, static_cast<double>(at_ms));
  }
  if (a.screen_track) {
    // The screen's track counts from its own start: with a start of 5000, a change at 5200 falls
    // at 200. The inner min turns a moment before the start into 0 instead of letting the unsigned
    // subtraction wrap.
    const double t = std::min(static_cast<double>(at_ms - std::min(at_ms, a.screen_start_ms)),
                              static_cast<double>(kScreenTrackLimitMs));
    a.screen_track->AdvanceTo(t);
    fn(*a.screen_track, t);
  }
}

void StartSound(Platform& p, const std::shared_ptr<const sound::Sound>& s, uint64_t now) {
  p.backend->PlaySound(s, now);
  p.audio.screen_sounded = true;
  ForEachTrack(p, now, [&](AudioTrack& t, double at) { t.mixer().Play(s, at); });
}

void StopSounds(Platform& p, uint64_t now) {
  p.backend->StopSounds(now);
  ForEachTrack(p, now, [](AudioTrack& t, double at) { t.mixer().StopSounds(at); });
}

}  // namespace

// Defined here, where AudioTrack and sound::Speech are complete: the header only declares them,
// and destroying a unique_ptr needs the whole type.
AudioState::AudioState() = default;
AudioState::~AudioState() = default;

Status OpenAudioTrack(Platform& p) {
  if (p.config.audio_out_path.empty()) return {};
  Result<std::unique_ptr<AudioTrack>> track = AudioTrack::Create(p.config.audio_out_path);
  if (!track) return track.error();
  p.audio.track = std::move(*track);
  p.audio.track->mixer().SetVolume(p.audio.volume, p.audio.muted, 0);
  return {};
}

void FinishAudio(Platform& p) {
  if (p.audio.track) {
    if (!p.audio.track->Finish(static_cast<double>(NowMs(p))))
      PrintWarning(p.config.audio_out_path + " could not be written whole");
    p.audio.track.reset();
  }
}

void TrackTone(Platform& p, uint32_t hz, uint64_t at_ms) {
  // Silence (0 Hz) is no sound: a screen that only switches the speaker off keeps no file.
  if (hz != 0) p.audio.screen_sounded = true;
  ForEachTrack(p, at_ms, [&](AudioTrack& t, double at) { t.mixer().Tone(hz, at); });
}

std::shared_ptr<const sound::Sound> LoadSoundFile(PresentationRoot& root,
                                                  std::string_view dos_name) {
  // Found as the sound program it stands in for finds it: in the
  // presentation's own folder alone. A file past the limit plays as far as
  // the limit, like a cut-off one.
  const auto path = root.PathToReadHere(dos_name);
  const auto bytes = path ? ReadWholeFile(*path, sound::kMaxFileBytes) : std::nullopt;
  if (!bytes || StopSignalReceived()) return nullptr;
  auto decoded = DecodeSoundFile(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!decoded) return nullptr;
  return std::make_shared<const sound::Sound>(std::move(*decoded));
}

std::shared_ptr<const sound::Sound> SpeakText(Platform& p, std::string_view text) {
  return SpokenText(p, sound::Cp437ToUtf8(text));
}

bool PlaySoundAndWait(Platform& p, const std::shared_ptr<const sound::Sound>& s) {
  if (!s || s->Empty()) return false;
  StopReadingAloud(p);  // the presentation's own sound comes first
  const uint64_t start = NowMs(p);
  StartSound(p, s, start);
  const bool interruptible = !p.audio.uninterruptible;
  // Without input to end it, an endless loop plays once round.
  const bool endless = s->Endless() && interruptible;
  // Rounded up so that the last part of a millisecond is not cut: 120.3 ms started at 1000 ends at
  // 1121.
  const uint64_t end = start + static_cast<uint64_t>(std::ceil(s->DurationMs()));
  uint8_t held = p.devices.mouse.buttons;
  bool stopped = false;
  for (;;) {
    if (interruptible) {
      if (KeyWaiting(p)) {
        DiscardKeys(p);
        stopped = true;
        break;
      }
      if (MousePresent(p)) {
        const uint8_t buttons = ReadMouse(p).buttons;
        // Only a button newly down stops the sound: with 1 held at the start, 1 gives 0 and plays
        // on, 3 gives 2 and stops. Storing the buttons each round lets a released button count
        // when pressed again.
        if (buttons & ~held) {
          stopped = true;
          break;
        }
        held = buttons;
      }
    }
    const uint64_t now = NowMs(p);
    if (!endless && now >= end) break;
    if (endless) CheckLinger(p);
    // end - now cannot wrap, as the loop has been left once now reaches end. A scripted input due
    // sooner shortens the step: due in 4 ms, the wait is 4 and not 10.
    uint64_t step = endless ? kPollMs : std::min(kPollMs, end - now);
    if (const uint64_t due = NextScriptedDueMs(p); interruptible && due > now)
      step = std::min(step, due - now);
    PauseMs(p, static_cast<uint32_t>(std::max<uint64_t>(step, 1)));
  }
  // A sound that ran to its end needs no stop; an endless one would go on looping, even after its
  // single uninterruptible round.
  if (stopped || endless || s->Endless()) StopSounds(p, NowMs(p));
  return stopped;
}

void ReadAloud(Platform& p, const std::string& utf8) {
  if (!p.audio.read_aloud) return;
  StopReadingAloud(p);
  const std::shared_ptr<const sound::Sound> spoken = SpokenText(p, utf8);
  if (!spoken || spoken->Empty()) return;
  const uint64_t now = NowMs(p);
  StartSound(p, spoken, now);
  p.audio.reading_until_ms = now + static_cast<uint64_t>(std::ceil(spoken->DurationMs()));
}

void StopReadingAloud(Platform& p) {
  if (p.audio.reading_until_ms == 0) return;
  const uint64_t now = NowMs(p);
  // StopSounds names no one sound, so it is called only while the speech should still be running;
  // later it could cut off another sound.
  if (now < p.audio.reading_until_ms) StopSounds(p, now);
  p.audio.reading_until_ms = 0;
}

void SetReadAloud(Platform& p, bool on) {
  if (!on) StopReadingAloud(p);
  p.audio.read_aloud = on;
}

std::string VolumeNote(int volume, bool muted) {
  return muted ? "muted" : "volume " + std::to_string(volume) + "%";
}

void SetAudioVolume(Platform& p, int volume, bool muted) {
  AudioState& a = p.audio;
  // Kept within 0 to 100 (130 becomes 100) and stored, since tracks opened later take their first
  // volume from here.
  a.volume = std::clamp(volume, 0, 100);
  a.muted = muted;
  const uint64_t now = NowMs(p);
  p.backend->SetVolume(a.volume, a.muted, now);
  ForEachTrack(p, now,
               [&](AudioTrack& t, double at) { t.mixer().SetVolume(a.volume, a.muted, at); });
}

void BeginScreenTrack(Platform& p, const std::string& path) {
  AudioState& a = p.audio;
  a.screen_track = AudioTrack::CreateOnSound(path);
  a.screen_start_ms = NowMs(p);
  a.screen_sounded = false;
  if (a.screen_track) a.screen_track->mixer().SetVolume(a.volume, a.muted, 0);
}

bool EndScreenTrack(Platform& p, const std::string& path) {
  AudioState& a = p.audio;
  if (!a.screen_track) return false;
  // The speaker is silenced at a screen's end; let its ramp finish.
  const double length = std::min(static_cast<double>(NowMs(p) - a.screen_start_ms) + 10.0,
                                 static_cast<double>(kScreenTrackLimitMs));
  const bool ok = a.screen_track->Finish(length, a.screen_sounded);
  const bool tried = a.screen_track->FileTried();
  a.screen_track.reset();
  // Silence and a failed write are answered alike: false, and a file this track tried to make is
  // removed.
  if (!a.screen_sounded || !ok) {
    // Only a file of this track: the caller cleared what an earlier run left
    // once, and a look into the folder for each screen costs (under Wine, a
    // scan of a folder the picture writers are filling).
    if (tried) os::RemoveFile(path);
    return false;
  }
  return true;
}

}  // namespace talpa
