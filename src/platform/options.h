#pragma once
// Our own command-line options (the system's parameters are separate).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talpa {

enum class Adapter { kSvga, kVga, kEga, kCga, kHerc, kMono };
enum class PrinterStatusOverride { kNone, kReady, kPaper, kProblem };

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
  bool safe = false;
  uint32_t linger_ms = 1000;
  int scale = 0;  // 0: pick a size that fits the display
  bool fullscreen = false;
  bool square_pixels = false;
  std::string export_dir;           // --export DIR
  bool check = false;               // --check
  std::string start;                // --start: a screen number or a list entry's name
  std::vector<std::string> params;  // FIRST [SECOND ...], the system's own parameters
};

}  // namespace talpa
