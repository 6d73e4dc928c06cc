#include "program/command_line.h"
#include "platform/os/file_system.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/input/scripted_input.h"

namespace talpa {
namespace {

enum class Opt {
  kHeadless,
  kKeys,
  kKeysFile,
  kSnapshot,
  kNoMouse,
  kAdapter,
  kSeed,
  kSoundLog,
  kPrinter,
  kPrinterStatus,
  kExecLog,
  kSafe,
  kPrograms,
  kMaxTime,
  kLinger,
  kScale,
  kFullscreen,
  kSquarePixels,
  kFilter,
  kScreenshotScale,
  kExport,
  kCheck,
  kExtractCap,
  kVolume,
  kMute,
  kVoice,
  kAudioOut,
  kExternalSound,
  kStart,
  kVersion,
  kHelp
};

struct OptionDef {
  std::string_view name;
  Opt opt;
  const char* value;  // the value's name in messages; nullptr: a flag
};

constexpr std::array<OptionDef, 31> kOpts = {{
    {"headless", Opt::kHeadless, nullptr},
    {"keys", Opt::kKeys, "TEXT"},
    {"keys-file", Opt::kKeysFile, "FILE"},
    {"snapshot", Opt::kSnapshot, "FILE"},
    {"no-mouse", Opt::kNoMouse, nullptr},
    {"adapter", Opt::kAdapter, "NAME"},
    {"seed", Opt::kSeed, "N"},
    {"sound-log", Opt::kSoundLog, "FILE"},
    {"printer", Opt::kPrinter, "FILE"},
    {"printer-status", Opt::kPrinterStatus, "STATUS"},
    {"exec-log", Opt::kExecLog, "FILE"},
    {"safe", Opt::kSafe, nullptr},
    {"programs", Opt::kPrograms, "WHICH"},
    {"max-time", Opt::kMaxTime, "MS"},
    {"linger", Opt::kLinger, "MS"},
    {"scale", Opt::kScale, "N"},
    {"fullscreen", Opt::kFullscreen, nullptr},
    {"square-pixels", Opt::kSquarePixels, nullptr},
    {"filter", Opt::kFilter, "NAME"},
    {"screenshot-scale", Opt::kScreenshotScale, "N"},
    {"export", Opt::kExport, "DIR"},
    {"check", Opt::kCheck, nullptr},
    {"extract-cap", Opt::kExtractCap, "BYTES"},
    {"volume", Opt::kVolume, "N"},
    {"mute", Opt::kMute, nullptr},
    {"voice", Opt::kVoice, "NAME"},
    {"audio-out", Opt::kAudioOut, "FILE"},
    {"external-sound", Opt::kExternalSound, nullptr},
    {"start", Opt::kStart, "N|NAME"},
    {"version", Opt::kVersion, nullptr},
    {"help", Opt::kHelp, nullptr},
}};

std::optional<uint64_t> ParseUnsigned(std::string_view s, uint64_t max) {
  uint64_t v = 0;
  if (s.empty() || s.size() > 20) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v > max) return std::nullopt;
  return v;
}

std::optional<Adapter> ParseAdapter(std::string_view s) {
  if (s == "svga") return Adapter::kSvga;
  if (s == "vga") return Adapter::kVga;
  if (s == "ega") return Adapter::kEga;
  if (s == "cga") return Adapter::kCga;
  if (s == "herc") return Adapter::kHerc;
  if (s == "mono") return Adapter::kMono;
  return std::nullopt;
}

std::optional<PrinterStatusOverride> ParsePrinterStatus(std::string_view s) {
  if (s == "ready") return PrinterStatusOverride::kReady;
  if (s == "paper") return PrinterStatusOverride::kPaper;
  if (s == "problem") return PrinterStatusOverride::kProblem;
  return std::nullopt;
}

// A byte count with an optional K, M or G (powers of 1024).
std::optional<uint64_t> ParseBytes(std::string_view s) {
  uint64_t unit = 1;
  if (!s.empty()) {
    const char last = s.back();
    if (last == 'K' || last == 'k') unit = 1ull << 10;
    if (last == 'M' || last == 'm') unit = 1ull << 20;
    if (last == 'G' || last == 'g') unit = 1ull << 30;
    if (unit != 1) s.remove_suffix(1);
  }
  const auto n = ParseUnsigned(s, UINT64_MAX / unit);
  if (!n) return std::nullopt;
  return *n * unit;
}

constexpr uint64_t kMaxLingerMs = 24ull * 60 * 60 * 1000;
constexpr uint64_t kMaxScale = 16;

// Applies one option with its value; returns the error text, empty when fine.
std::string KeysTooLong(const std::string& what) {
  return what + " makes scripted input longer than its cap of " +
         std::to_string(kMaxScriptedInputBytes >> 20) + " MiB";
}

std::string Apply(const OptionDef& def, const std::string& value, Options& o) {
  const std::string flag = "--" + std::string(def.name);
  // An empty --keys is an empty script: the run ends once --linger has passed.
  if (def.value && value.empty() && def.opt != Opt::kKeys) {
    return "option '" + flag + "' needs a non-empty value";
  }
  switch (def.opt) {
    case Opt::kHeadless:
      o.headless = true;
      break;
    case Opt::kKeys:
      if (o.keys.size() + value.size() > kMaxScriptedInputBytes) return KeysTooLong("--keys");
      o.keys += value;
      o.has_keys = true;
      break;
    case Opt::kKeysFile: {
      const auto text = ReadWholeFile(value, kMaxScriptedInputBytes + 1);
      if (!text) return "cannot read the keys file '" + value + "'";
      if (o.keys.size() + text->size() > kMaxScriptedInputBytes) {
        return KeysTooLong("the keys file '" + value + "'");
      }
      o.keys += *text;
      o.has_keys = true;
      break;
    }
    case Opt::kSnapshot:
      o.snapshot_path = value;
      break;
    case Opt::kNoMouse:
      o.no_mouse = true;
      break;
    case Opt::kAdapter: {
      const auto a = ParseAdapter(value);
      if (!a) return "unknown adapter '" + value + "' (svga, vga, ega, cga, herc or mono)";
      o.adapter = *a;
      break;
    }
    case Opt::kSeed: {
      const auto n = ParseUnsigned(value, UINT32_MAX);
      if (!n) return "'" + value + "' is not a seed (a whole number from 0 to 4294967295)";
      o.seed = static_cast<uint32_t>(*n);
      break;
    }
    case Opt::kSoundLog:
      o.sound_log_path = value;
      break;
    case Opt::kStart:
      o.start = value;
      break;
    case Opt::kPrinter:
      o.printer_path = value;
      break;
    case Opt::kPrinterStatus: {
      const auto st = ParsePrinterStatus(value);
      if (!st) return "unknown printer status '" + value + "' (ready, paper or problem)";
      o.printer_status = *st;
      break;
    }
    case Opt::kExecLog:
      o.exec_log_path = value;
      break;
    case Opt::kPrograms:
      if (value == "none") {
        o.programs = ProgramPolicy::kNone;
      } else if (value == "folder") {
        o.programs = ProgramPolicy::kFolder;
      } else if (value == "path") {
        o.programs = ProgramPolicy::kPath;
      } else {
        return "unknown program rule '" + value + "' (none, folder or path)";
      }
      break;
    case Opt::kMaxTime: {
      const auto n = ParseUnsigned(value, UINT32_MAX);
      if (!n || *n == 0) return "'" + value + "' is not a time (a whole number of ms, at least 1)";
      o.max_time_ms = static_cast<uint32_t>(*n);
      break;
    }
    case Opt::kSafe:
      o.safe = true;
      break;
    case Opt::kLinger: {
      const auto n = ParseUnsigned(value, kMaxLingerMs);
      if (!n) return "'" + value + "' is not a time for --linger (ms, 0 to 86400000)";
      o.linger_ms = static_cast<uint32_t>(*n);
      break;
    }
    case Opt::kScale: {
      const auto n = ParseUnsigned(value, kMaxScale);
      if (!n) return "'" + value + "' is not a scale (0 to fit the display, or 1 to 16)";
      o.scale = static_cast<int>(*n);
      break;
    }
    case Opt::kFullscreen:
      o.fullscreen = true;
      break;
    case Opt::kSquarePixels:
      o.square_pixels = true;
      break;
    case Opt::kFilter:
      if (value == "sharp") {
        o.filter = ScaleFilter::kSharp;
      } else if (value == "nearest") {
        o.filter = ScaleFilter::kNearest;
      } else if (value == "linear") {
        o.filter = ScaleFilter::kLinear;
      } else {
        return "unknown filter '" + value + "' (sharp, nearest or linear)";
      }
      break;
    case Opt::kScreenshotScale: {
      const auto n = ParseUnsigned(value, kMaxScale);
      if (!n) return "'" + value + "' is not a screenshot scale (0 to 16)";
      o.screenshot_scale = static_cast<int>(*n);
      break;
    }
    case Opt::kExport:
      o.export_dir = value;
      break;
    case Opt::kCheck:
      o.check = true;
      break;
    case Opt::kExtractCap: {
      const auto n = ParseBytes(value);
      if (!n) return "'" + value + "' is not a size for --extract-cap (bytes, or with K, M or G)";
      o.extract_cap_bytes = *n;
      break;
    }
    case Opt::kVolume: {
      const auto n = ParseUnsigned(value, 100);
      if (!n) return "'" + value + "' is not a volume (a whole number from 0 to 100)";
      o.volume = static_cast<int>(*n);
      break;
    }
    case Opt::kMute:
      o.muted = true;
      break;
    case Opt::kVoice:
      o.voice = value;
      break;
    case Opt::kAudioOut:
      o.audio_out_path = value;
      break;
    case Opt::kExternalSound:
      o.external_sound = true;
      break;
    case Opt::kVersion:
    case Opt::kHelp:
      break;
  }
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& o = result.options;
  const auto fail = [&result](std::string text) {
    result.action = CommandLine::Action::kError;
    result.error = std::move(text);
    return result;
  };
  bool help = false, version = false, options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    // The short forms every program has.
    if (!options_ended && (arg == "-h" || arg == "-V")) {
      (arg == "-h" ? help : version) = true;
      continue;
    }
    if (options_ended || arg.size() < 2 || arg.substr(0, 2) != "--") {
      o.params.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(2, eq == std::string_view::npos ? arg.npos : eq - 2);
    const OptionDef* def = nullptr;
    for (const OptionDef& s : kOpts) {
      if (s.name == name) def = &s;
    }
    if (!def) return fail("unknown option '--" + std::string(name) + "'");
    std::string value;
    if (!def->value) {
      if (eq != std::string_view::npos) {
        return fail("option '--" + std::string(name) + "' takes no value");
      }
    } else if (eq != std::string_view::npos) {
      value = std::string(arg.substr(eq + 1));
    } else if (i + 1 < argc && argv[i + 1]) {
      value = argv[++i];
    } else {
      return fail("option '--" + std::string(name) + "' needs a value " + def->value);
    }
    if (def->opt == Opt::kHelp) help = true;
    if (def->opt == Opt::kVersion) version = true;
    if (std::string err = Apply(*def, value, o); !err.empty()) return fail(std::move(err));
  }
  if (help) {
    result.action = CommandLine::Action::kHelp;
    return result;
  }
  if (version) {
    result.action = CommandLine::Action::kVersion;
    return result;
  }
  if (o.has_keys) {
    ScriptedEvents events;
    std::string error;
    if (!ParseScriptedInput(o.keys, events, error)) return fail("--keys: " + error);
  }
  return result;
}

std::string UsageText() {
  return "Usage: talpa [OPTIONS] [FIRST [SECOND]]\n"
         "Plays a presentation: FIRST is a screen-list file (a name holding \".CFG\";\n"
         "talpa.cfg when there is none) or a single screen; SECOND names the goto screen.\n"
         "FIRST may also be a folder, an archive (zip, iso, 7z, tar, ...), or a list,\n"
         "screen or folder in either: shows/sales, SALES.ZIP, DISC.ISO/SHOWS/SALES.CFG.\n"
         "\n"
         "Options (anywhere on the line; \"--\" ends them; --opt=value also works):\n"
         "  --headless                no window, no sound device, virtual time\n"
         "  --keys TEXT               scripted input (repeatable)\n"
         "  --keys-file FILE          scripted input read from FILE\n"
         "  --snapshot FILE           write the last graphics frame as a PNG at the end\n"
         "  --no-mouse                run without a mouse driver\n"
         "  --adapter NAME            svga (default), vga, ega, cga, herc or mono\n"
         "  --seed N                  seed of the random generator (default: time of day)\n"
         "  --sound-log FILE          log each speaker change as \"MS HZ\"\n"
         "  --printer FILE            printer output appended to FILE (default: lp)\n"
         "  --printer-status STATUS   force the port status: ready, paper or problem\n"
         "  --exec-log FILE           log each attempt to start a program: NAME, TAIL,\n"
         "                            DOS error (0 = started)\n"
         "  --programs WHICH          outside programs a presentation may start: none,\n"
         "                            folder (default: only those in its own folder) or\n"
         "                            path (also any program on PATH)\n"
         "  --safe                    never start outside programs (--programs none)\n"
         "  --max-time MS             end a run driven by scripted input after MS ms of\n"
         "                            its clock (default 600000: 10 minutes)\n"
         "  --linger MS               end at the first poll MS ms after the last scripted\n"
         "                            event (default 1000)\n"
         "  --scale N                 window: open at N times 640x480 (0, the default:\n"
         "                            the largest that fits the display)\n"
         "  --fullscreen              window: start in full screen\n"
         "  --square-pixels           window: no pixel-aspect correction\n"
         "  --filter NAME             window scaling: sharp (default: whole-pixel steps,\n"
         "                            then smoothed), nearest or linear\n"
         "  --screenshot-scale N      Ctrl+F5 screenshots with square pixels at N times\n"
         "                            the frame's height (0, the default: as shown,\n"
         "                            with the pixel aspect recorded)\n"
         "  --export DIR              export the presentation into DIR\n"
         "  --check                   check the presentation and report problems\n"
         "  --extract-cap BYTES       the most a run extracts from an archive (default 4G)\n"
         "  --volume N                sound volume 0-100 (default 80)\n"
         "  --mute                    start muted (window: Ctrl+U toggles, Ctrl+-/+ step)\n"
         "  --voice NAME              espeak-ng voice for speech (default: English)\n"
         "  --audio-out FILE          write everything the run sounds to FILE as a\n"
         "                            48 kHz 16-bit mono WAV, on the run's clock\n"
         "  --external-sound          v and i start VPLAY.EXE and PC-TALK.EXE as\n"
         "                            outside programs instead of playing and speaking\n"
         "  --start N|NAME            begin the list at screen N (or the one named NAME)\n"
         "  --version                 print the version and exit\n"
         "  --help                    print this help and exit\n"
         "\n"
         "Keys: printable characters, <Enter> <Esc> <Bksp> <Tab> <F1>..<F10> <Up> <Down>\n"
         "<Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del>, <key N>, <ext N>,\n"
         "<click X Y>, <rclick X Y>, <mclick X Y>, <buttons X Y MASK>, <move X Y>,\n"
         "<wait MS>, <snap FILE>, and << for '<'. Events reach the program at its input\n"
         "checks, at least 30 ms apart.\n"
         "\n"
         "In the window: F11 or Alt+Enter full screen, Ctrl+F5 screenshot, Ctrl+U mute,\n"
         "Ctrl+Minus / Ctrl+Plus volume. In the menu: H or F1 Help, B Back, N or Space\n"
         "Next, M Move, R Res, A Auto, G Goto, F or S Find, Q Quit; Enter or the left\n"
         "button the item under the pointer; Esc or the right button asks to quit.\n"
         "In Live Text: Up, Down, PgUp, PgDn, Home, End, the wheel, 1-9 auto scroll,\n"
         "F or S search, F1 help, the right button closes.\n";
}

int HandleCommandLine(int argc, const char* const* argv, Options& options) {
  CommandLine cl = ParseCommandLine(argc, argv);
  switch (cl.action) {
    case CommandLine::Action::kRun:
      options = std::move(cl.options);
      return -1;
    case CommandLine::Action::kHelp:
      std::fputs(UsageText().c_str(), stdout);
      std::fflush(stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::printf("%s\n", kVersionText);
      std::fflush(stdout);
      return 0;
    case CommandLine::Action::kError:
      std::fprintf(stderr, "talpa: %s\nTry 'talpa --help'.\n", cl.error.c_str());
      return 2;
  }
  return 2;
}

}  // namespace talpa
