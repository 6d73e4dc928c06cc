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
  ProgramPolicy programs = ProgramPolicy::kFolder;  // --programs
  bool safe = false;  // --safe, an export, an archive: no program at all, whatever --programs says
  uint32_t linger_ms = 1000;
  // A run driven by scripted input ends after this long on its clock, even
  // when its events are never read (a kiosk loop of jumps and pauses).
  uint32_t max_time_ms = 600000;
  int scale = 0;  // 0: pick a size that fits the display
  bool fullscreen = false;
  bool square_pixels = false;
  std::string export_dir;           // --export DIR
  bool check = false;               // --check
  std::vector<std::string> params;  // FIRST [SECOND ...], the system's own parameters
};

}  // namespace talpa
