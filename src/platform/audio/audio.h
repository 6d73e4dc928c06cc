#pragma once
// Everything the run sounds, beyond the speaker's tone: sound files and
// speech played into the backend's mixer and, when asked for, into the run's
// audio track (--audio-out) and the exported screen's track (--export).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/audio/audio_state.h"
#include "sound/sound.h"

namespace talpa {

struct Platform;
class PresentationRoot;

// Opens --audio-out, or says why the file cannot be made.
Status OpenAudioTrack(Platform& p);
// Writes the tracks up to now and completes them.
void FinishAudio(Platform& p);

// A speaker change, for the tracks (the backend has its own).
void TrackTone(Platform& p, uint32_t hz, uint64_t at_ms);

// The sound file a DOS name refers to in the presentation's own folder, where
// the sound program that v stands for found it; nothing when it is missing,
// unreadable or of no format we know.
std::shared_ptr<const sound::Sound> LoadSoundFile(PresentationRoot& root,
                                                  std::string_view dos_name);
// `text` (DOS code page) spoken; nothing when speech cannot be had.
std::shared_ptr<const sound::Sound> SpeakText(Platform& p, std::string_view text);
// Plays `sound` and lets time pass until it has ended, or a key or click has
// stopped it (that input is taken). An endless loop plays until the input,
// or until --linger ends a scripted run. True when input stopped it.
bool PlaySoundAndWait(Platform& p, const std::shared_ptr<const sound::Sound>& sound);

// --read-aloud: `utf8` spoken from now on, in place of what was being read,
// without waiting; nothing while reading aloud is off.
void ReadAloud(Platform& p, const std::string& utf8);
// Ends what is being read aloud at once (a key was pressed).
void StopReadingAloud(Platform& p);
// The window's key: reading aloud on or off.
void SetReadAloud(Platform& p, bool on);

// --volume / --mute and the window's keys: for the device and the tracks.
void SetAudioVolume(Platform& p, int volume, bool muted);
// The note the window title shows for a volume.
std::string VolumeNote(int volume, bool muted);

// --export: a track for one screen, written to `path` if the screen sounds.
void BeginScreenTrack(Platform& p, const std::string& path);
// Completes the screen's track; false when nothing sounded (it leaves no file;
// one an earlier run left at `path` is the caller's to clear).
bool EndScreenTrack(Platform& p, const std::string& path);

}  // namespace talpa
