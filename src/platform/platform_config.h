#pragma once
// What the platform is told by the command line: the devices it stands in
// for, where a run's records go, and the window. The program's own options
// (program/options.h) build on it.

#include <cstdint>
#include <optional>
#include <string>

namespace talpa {

enum class Adapter { kSvga, kVga, kEga, kCga, kHerc, kMono };
// How the window scales the frame: whole-pixel steps then smoothed to the
// size (pixels stay sharp at any size), plain nearest, or plain linear.
enum class ScaleFilter { kSharp, kNearest, kLinear };
enum class PrinterStatusOverride { kNone, kReady, kPaper, kProblem };
// Which outside programs a presentation may start: none; the DOS programs
// inside its own folder tree (through the DOS emulator); also the host
// programs there; also any on PATH.
enum class ProgramPolicy { kNone, kFolder, kHost, kPath };

struct PlatformConfig {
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
  int volume = 80;                                  // --volume 0..100
  bool muted = false;                               // --mute
  std::string voice;                                // --voice: espeak-ng's voice, empty for English
  std::string audio_out_path;                       // --audio-out FILE.wav
  bool read_aloud = false;                          // --read-aloud (the window: Ctrl+R)
  ProgramPolicy programs = ProgramPolicy::kFolder;  // --programs
  // --dos-emulator: "auto" (looked for), "none", or the emulator's path.
  std::string dos_emulator = "auto";
  std::string dos_emulator_conf;  // --dos-emulator-conf: the user's settings, appended
  bool safe = false;  // --safe, an export, an archive: no program at all, whatever --programs says
  uint32_t linger_ms = 1000;
  // A run driven by scripted input ends after this long on its clock, even
  // when its events are never read (a kiosk loop of jumps and pauses).
  uint32_t max_time_ms = 600000;
  int scale = 0;  // 0: pick a size that fits the display
  bool fullscreen = false;
  bool square_pixels = false;
  ScaleFilter filter = ScaleFilter::kSharp;
  // --integer-scale: the frame's rows in whole steps only
  bool integer_scale = false;
  // --screenshot-scale: none, as the window shows the picture; 0, the frame's
  // own pixels, with pHYs; N, N times the mode's full 4:3 size
  std::optional<int> screenshot_scale;
  // What the window is titled and screenshots are named by: what the run
  // plays (program/presentation_name.h), "TALPA" when there is none.
  std::string title = "TALPA";
};

}  // namespace talpa
