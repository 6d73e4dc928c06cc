#pragma once
// Our own command-line options (the system's parameters are separate).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talpa {

enum class Adapter { kSvga, kVga, kEga, kCga, kHerc, kMono };
enum class PrinterStatusOverride { kNone, kReady, kPaper, kProblem };
// Which outside programs a presentation may start: none, those inside its own
// folder tree, or also any on PATH.
enum class ProgramPolicy { kNone, kFolder, kPath };

// What one run may extract from an archive in all (--extract-cap): a bomb
// stops here instead of filling the disk.
inline constexpr uint64_t kDefaultExtractCapBytes = 4ull << 30;

struct Options {
  bool headless = false;
  std::string keys;  // scripted input text (from --keys or --keys-file)
  bool has_keys = false;
  std::string snapshot_path;
  bool no_mouse = false;
  Adapter adapter = Adapter::kSvga;
  std::optional<uint32_t> seed;
  std::string sound_log_path;
  std::string printer_path;
  PrinterStatusOverride printer_status = PrinterStatusOverride::kNone;
  std::string exec_log_path;
  int volume = 80;              // --volume 0..100
  bool muted = false;           // --mute
  std::string voice;            // --voice: espeak-ng's voice, empty for English
  std::string audio_out_path;   // --audio-out FILE.wav
  bool external_sound = false;  // --external-sound: v and i start the old programs
  ProgramPolicy programs = ProgramPolicy::kFolder;  // --programs
  bool safe = false;  // --safe, an export, an archive: no program at all, whatever --programs says
  uint32_t linger_ms = 1000;
  // A run driven by scripted input ends after this long on its clock, even
  // when its events are never read (a kiosk loop of jumps and pauses).
  uint32_t max_time_ms = 600000;
  int scale = 0;  // 0: pick a size that fits the display
  bool fullscreen = false;
  bool square_pixels = false;
  std::string export_dir;                                // --export DIR
  bool check = false;                                    // --check
  uint64_t extract_cap_bytes = kDefaultExtractCapBytes;  // --extract-cap
  std::string start;                // --start: a screen number or a list entry's name
  std::vector<std::string> params;  // FIRST [SECOND ...], the system's own parameters
  std::string first_as_typed;       // FIRST before it was found inside its folder or archive
  // Where the user started: screenshots go there, not into the presentation.
  std::string start_dir;
};

}  // namespace talpa
