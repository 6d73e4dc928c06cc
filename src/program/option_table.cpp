/*
 * Keeps the command-line options as rows of one constant table, with the functions that check a
 * value and store it in Options. A row is found by its long name or its letter, and its `apply`
 * then gets the value as text and the Options to change. A bad value comes back as a failed Status
 * whose text quotes what was typed or names the option or file. Options given twice overwrite the
 * earlier value, except for the scripted keys, which add up. Some rows set several fields, so they
 * depend on how the other rows treat those fields.
 */
#include "program/option_table.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/input/scripted_input.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"

namespace talpa {
namespace {

// Accepts plain decimal digits from end to end: from_chars takes no leading blank or sign for an
// unsigned number, and "12x" fails because parsing stops before the end. The largest 64-bit number
// has 20 digits, so longer text is refused at once, even if it is only padded with zeros.
std::optional<uint64_t> ParseUnsigned(std::string_view s, uint64_t max) {
  uint64_t v = 0;
  if (s.empty() || s.size() > 20) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A 20-digit number can still overflow; from_chars reports that through `ec`.
  if (ec != std::errc() || end != s.data() + s.size() || v > max) return std::nullopt;
  return v;
}

// A byte count with an optional K, M or G (powers of 1024).
std::optional<uint64_t> ParseBytes(std::string_view s) {
  // A unit of 1 means that no suffix was found, so the last character stays part of the number.
  // "512M" is read as 512 times 1048576, which is 536870912.
  uint64_t unit = 1;
  if (!s.empty()) {
    const char last = s.back();
    if (last == 'K' || last == 'k') unit = 1ull << 10;
    if (last == 'M' || last == 'm') unit = 1ull << 20;
    if (last == 'G' || last == 'g') unit = 1ull << 30;
    if (unit != 1) s.remove_suffix(1);
  }
  // The limit is divided by the unit so that the product below cannot overflow: with G the largest
  // number accepted is 17179869183. A lone "K" leaves an empty text, which ParseUnsigned refuses.
  const auto n = ParseUnsigned(s, UINT64_MAX / unit);
  if (!n) return std::nullopt;
  return *n * unit;
}

// The field is a template argument, so each flag gets a plain function of the signature that the
// table's `apply` takes. It can only switch a flag on; no row switches one off again, which is why
// the order of flags on the line does not matter.
template <auto Field>
Status SetFlag(const std::string&, Options& o) {
  o.*Field = true;
  return {};
}

// Stores the text unchecked and as typed; given twice, the last one holds.
template <auto Field>
Status SetText(const std::string& value, Options& o) {
  o.*Field = value;
  return {};
}

// A path typed relative to where the user stands: the run moves into the
// presentation's folder before it is used.
std::string FromHere(const std::string& value) {
  // An empty value stays empty rather than turning into the current folder. "conf/my.conf" typed
  // in /home/u becomes "/home/u/conf/my.conf"; if the current folder cannot be told, the value
  // stays relative.
  if (value.empty() || os::IsAbsolutePath(value)) return value;
  const auto here = os::CurrentDirectory();
  return here ? *here + "/" + value : value;
}

// For the rows that act through `asks` and have no field to set.
Status Nothing(const std::string&, Options&) {
  return {};
}

// `value` as a whole number from `least` to `most`; else "'VALUE' is not WHAT".
template <class T>
Status SetWhole(T& field, const std::string& value, uint64_t least, uint64_t most,
                std::string_view what) {
  // ParseUnsigned enforces the upper bound and the next line the lower one, so text that is no
  // number and a number out of range get the same message. `most` must fit the field's type,
  // because the casts below would cut a larger number without a word.
  const auto n = ParseUnsigned(value, most);
  if (!n || *n < least) return Fail("'" + value + "' is not " + std::string(what));
  // A field with a `value_type`, as std::optional has, is cast to the type it holds; casting to
  // the field's own type is for plain numbers.
  if constexpr (requires { typename T::value_type; }) {
    field = static_cast<typename T::value_type>(*n);
  } else {
    field = static_cast<T>(*n);
  }
  return {};
}

// Pairs the word typed on the command line with the value it stands for. The type parameter lets
// one SetNamed serve every such option.
template <class T>
struct Named {
  std::string_view name;
  T value;
};

// One of `choices` by its name; else "unknown WHAT 'VALUE' (a, b or c)", the
// names in the order given.
template <class T, std::size_t N>
Status SetNamed(T& field, const std::string& value, const std::array<Named<T>, N>& choices,
                std::string_view what) {
  // The list of names is built during the search, so it is complete exactly when no name matched.
  // Three choices read "ready, paper or problem". The comparison is exact: "VGA" is not "vga".
  std::string names;
  for (std::size_t i = 0; i < N; ++i) {
    if (choices[i].name == value) {
      field = choices[i].value;
      return {};
    }
    names += i == 0 ? "" : i + 1 == N ? " or " : ", ";
    names += choices[i].name;
  }
  return Fail("unknown " + std::string(what) + " '" + value + "' (" + names + ")");
}

// The order of the rows is the order in the error message. The option's help text lists the names
// separately, so a new adapter must be added there too.
constexpr std::array<Named<Adapter>, 6> kAdapters = {{
    {"svga", Adapter::kSvga},
    {"vga", Adapter::kVga},
    {"ega", Adapter::kEga},
    {"cga", Adapter::kCga},
    {"herc", Adapter::kHerc},
    {"mono", Adapter::kMono},
}};
constexpr std::array<Named<PrinterStatusOverride>, 3> kPrinterStatuses = {{
    {"ready", PrinterStatusOverride::kReady},
    {"paper", PrinterStatusOverride::kPaper},
    {"problem", PrinterStatusOverride::kProblem},
}};
// These names also appear in the help of --programs, which has to change with them.
constexpr std::array<Named<ProgramPolicy>, 4> kProgramPolicies = {{
    {"none", ProgramPolicy::kNone},
    {"folder", ProgramPolicy::kFolder},
    {"host", ProgramPolicy::kHost},
    {"path", ProgramPolicy::kPath},
}};
constexpr std::array<Named<ScaleFilter>, 3> kFilters = {{
    {"sharp", ScaleFilter::kSharp},
    {"nearest", ScaleFilter::kNearest},
    {"linear", ScaleFilter::kLinear},
}};

// One day, 86400000 ms. The error text of --linger spells this number out, so both must change
// together.
constexpr uint64_t kMaxLingerMs = 24ull * 60 * 60 * 1000;
// Shared by --scale and --screenshot-scale, whose error texts both name 16.
constexpr uint64_t kMaxScale = 16;
// Ten minutes; the error text of --video-dwell repeats the number.
constexpr uint64_t kMaxDwellMs = 600000;

// --keys and --keys-file join their texts in the order given, under one cap.
Status AddKeys(Options& o, const std::string& text, const std::string& what) {
  // Checked before anything is added, so a refused text leaves the earlier keys as they were. The
  // sum counts all texts so far: two that fit singly can fail together.
  if (o.keys.size() + text.size() > kMaxScriptedInputBytes) {
    return Fail(what + " makes scripted input longer than its cap of " +
                std::to_string(kMaxScriptedInputBytes >> 20) + " MiB");
  }
  // Joined without a separator: `--keys ab --keys cd` gives "abcd".
  o.keys += text;
  // Set even for an empty text, so `--keys ""` still counts as scripted input, which an empty
  // `keys` alone could not show.
  o.has_keys = true;
  return {};
}

Status AddKeysFile(const std::string& path, Options& o) {
  // Asks for one byte more than the cap, so that a text of that length fails the check in AddKeys
  // instead of passing for one that just fits.
  const auto text = ReadWholeFile(path, kMaxScriptedInputBytes + 1);
  if (!text) return Fail("cannot read the keys file '" + path + "'");
  return AddKeys(o, *text, "the keys file '" + path + "'");
}

// Short names for the lambdas of the table.
using O = Options;
using V = const std::string&;

// The size must match the number of rows: too small does not compile, and too large leaves default
// rows at the end, which the lookups would visit as well. Designated initialisers must follow the
// order of the members in OptionEntry, and a member left out takes its default.
constexpr std::array<OptionEntry, 39> kOptions = {{
    {.name = "headless",
     .help = "no window, no sound device, virtual time",
     .apply = SetFlag<&O::headless>},
    {.name = "keys",
     .argument = "TEXT",
     .help = "scripted input (repeatable)",
     .apply = [](V v, O& o) { return AddKeys(o, v, "--keys"); },
     .empty_value_allowed = true},
    {.name = "keys-file",
     .argument = "FILE",
     .help = "scripted input read from FILE",
     .apply = AddKeysFile},
    {.name = "snapshot",
     .argument = "FILE",
     .help = "write the last graphics frame as a PNG at the end",
     .apply = SetText<&O::snapshot_path>},
    {.name = "no-mouse", .help = "run without a mouse driver", .apply = SetFlag<&O::no_mouse>},
    {.name = "adapter",
     .argument = "NAME",
     .help = "svga (default), vga, ega, cga, herc or mono",
     .apply = [](V v, O& o) { return SetNamed(o.adapter, v, kAdapters, "adapter"); }},
    {.name = "seed",
     .argument = "N",
     .help = "seed of the random generator (default: time of day)",
     .apply =
         [](V v, O& o) {
           // Zero is a valid seed, so "none given" is told by the empty optional and not by a
           // number; --export-video relies on that.
           return SetWhole(o.seed, v, 0, UINT32_MAX,
                           "a seed (a whole number from 0 to 4294967295)");
         }},
    {.name = "sound-log",
     .argument = "FILE",
     .help = "log each speaker change as \"MS HZ\"",
     .apply = SetText<&O::sound_log_path>},
    {.name = "printer",
     .argument = "FILE",
     .help = "printer output appended to FILE (default: lp)",
     .apply = SetText<&O::printer_path>},
    {.name = "printer-status",
     .argument = "STATUS",
     .help = "force the port status: ready, paper or problem",
     .apply =
         [](V v, O& o) {
           return SetNamed(o.printer_status, v, kPrinterStatuses, "printer status");
         }},
    {.name = "exec-log",
     .argument = "FILE",
     .help = "log each attempt to start a program: NAME, TAIL,\n"
             "DOS error (0 = started)",
     .apply = SetText<&O::exec_log_path>},
    {.name = "programs",
     .argument = "WHICH",
     .help = "outside programs a presentation may start: none,\n"
             "folder (default: the DOS programs in its own folder,\n"
             "through the DOS emulator), host (also the host\n"
             "programs there) or path (also any program on PATH)",
     .apply = [](V v, O& o) { return SetNamed(o.programs, v, kProgramPolicies, "program rule"); }},
    {.name = "dos-emulator",
     .argument = "WHICH",
     .help = "what runs DOS programs: auto (default: dosbox,\n"
             "dosbox-x or dosbox-staging), none, or its PATH",
     .apply = [](V v, O& o) -> Status {
       if (v.empty()) return Fail("--dos-emulator needs auto, none or a path");
       // Anything without a slash is kept as typed, so "dosbox-x" stays a bare name. With a slash
       // it is a path and is made absolute: "bin/dosbox" typed in /home/u becomes
       // "/home/u/bin/dosbox". To name a file in the current folder, the user has to write
       // "./NAME".
       const bool named = v == "auto" || v == "none" || v.find('/') == std::string::npos;
       o.dos_emulator = named ? v : FromHere(v);
       return {};
     }},
    {.name = "dos-emulator-conf",
     .argument = "FILE",
     .help = "the emulator's own settings, after TALPA's",
     .apply = [](V v, O& o) -> Status {
       o.dos_emulator_conf = FromHere(v);
       return {};
     }},
    // A flag of its own rather than --programs none: it holds whatever
    // --programs says, as an export and an archive do.
    {.name = "safe",
     .help = "never start outside programs (--programs none)",
     .apply = SetFlag<&O::safe>},
    {.name = "max-time",
     .argument = "MS",
     .help = "end a run driven by scripted input after MS ms of\n"
             "its clock (default 600000: 10 minutes)",
     .apply =
         [](V v, O& o) {
           // Unlike --linger, this refuses 0, so a run cannot be given no time at all.
           return SetWhole(o.max_time_ms, v, 1, UINT32_MAX,
                           "a time (a whole number of ms, at least 1)");
         }},
    {.name = "linger",
     .argument = "MS",
     .help = "end at the first poll MS ms after the last scripted\n"
             "event (default 1000)",
     .apply =
         [](V v, O& o) {
           return SetWhole(o.linger_ms, v, 0, kMaxLingerMs,
                           "a time for --linger (ms, 0 to 86400000)");
         }},
    {.name = "scale",
     .argument = "N",
     .help = "window: open at N times 640x480 (0, the default:\n"
             "the largest that fits the display)",
     .apply =
         [](V v, O& o) {
           return SetWhole(o.scale, v, 0, kMaxScale, "a scale (0 to fit the display, or 1 to 16)");
         }},
    {.name = "fullscreen",
     .help = "window: start in full screen",
     .apply = SetFlag<&O::fullscreen>},
    {.name = "square-pixels",
     .help = "window: no pixel-aspect correction",
     .apply = SetFlag<&O::square_pixels>},
    {.name = "filter",
     .argument = "NAME",
     .help = "window scaling: sharp (default: whole-pixel steps,\n"
             "then smoothed), nearest or linear",
     .apply = [](V v, O& o) { return SetNamed(o.filter, v, kFilters, "filter"); }},
    {.name = "integer-scale",
     .help = "window: scale the frame by whole multiples of its\n"
             "height only (default: fill the largest 4:3 area)",
     .apply = SetFlag<&O::integer_scale>},
    {.name = "screenshot-scale",
     .argument = "N",
     .help = "Ctrl+F5 screenshots at N times the mode's 4:3\n"
             "size (default: as large as the window shows it;\n"
             "0: the frame's own pixels, their aspect in pHYs)",
     .apply =
         [](V v, O& o) {
           return SetWhole(o.screenshot_scale, v, 0, kMaxScale, "a screenshot scale (0 to 16)");
         }},
    {.name = "export",
     .argument = "DIR",
     .help = "export the presentation into DIR",
     .apply = SetText<&O::export_dir>},
    {.name = "export-video",
     .argument = "FILE",
     .help = "play the run (--keys, else every screen once) and\n"
             "record it: FILE.mp4 (H.264, AAC), .webm (VP9, Opus)\n"
             "or .mkv (lossless FFV1, FLAC)",
     .apply =
         [](V v, O& o) {
           // Its container (and whether this build can make it) is told in one
           // line before the run (program/video_export.cpp).
           o.export_video = v;
           // A recording is a headless run that starts no outside programs, and
           // the same options make the same file: the seed is fixed too.
           o.headless = true;
           // No row sets `headless` or `safe` back to false, so both hold wherever this option
           // stands on the line, and --programs sets a different field.
           o.safe = true;
           // Fills in a missing seed only. With `--seed 7` before this option the 7 is kept, and
           // with it after, the 7 replaces the 0, so either order gives 7.
           if (!o.seed) o.seed = 0;
           return Status();
         }},
    {.name = "video-height",
     .argument = "N",
     .help = "the video's height in pixels, its width 4:3\n"
             "(default 1080)",
     .apply = [](V v, O& o) -> Status {
       constexpr std::string_view kWhat = "a video height (an even number from 120 to 2160)";
       // The range comes first, then the parity, and both failures use the same words: 100 stops
       // here, 121 passes and is refused by the next line, 1080 passes both.
       if (Status s = SetWhole(o.video_height, v, 120, 2160, kWhat); !s) return s;
       if (o.video_height % 2 != 0) return Fail("'" + v + "' is not " + std::string(kWhat));
       return {};
     }},
    {.name = "video-dwell",
     .argument = "MS",
     .help = "a video without --keys looks MS ms at each wait for\n"
             "a key or click (default 3000)",
     .apply =
         [](V v, O& o) {
           return SetWhole(o.video_dwell_ms, v, 0, kMaxDwellMs,
                           "a time for --video-dwell (ms, 0 to 600000)");
         }},
    {.name = "check",
     .help = "check the presentation and report problems",
     .apply = SetFlag<&O::check>},
    {.name = "extract-cap",
     .argument = "BYTES",
     .help = "the most a run extracts from an archive (default 4G)",
     .apply = [](V v, O& o) -> Status {
       // Nothing comes back both for malformed text and for a size beyond 64 bits, so one message
       // covers the two. A size of 0 is accepted.
       const auto n = ParseBytes(v);
       if (!n)
         return Fail("'" + v + "' is not a size for --extract-cap (bytes, or with K, M or G)");
       o.extract_cap_bytes = *n;
       return {};
     }},
    {.name = "volume",
     .argument = "N",
     .help = "sound volume 0-100 (default 80)",
     .apply =
         [](V v, O& o) {
           return SetWhole(o.volume, v, 0, 100, "a volume (a whole number from 0 to 100)");
         }},
    {.name = "mute",
     .help = "start muted (window: Ctrl+U toggles, Ctrl+-/+ step)",
     .apply = SetFlag<&O::muted>},
    {.name = "voice",
     .argument = "NAME",
     .help = "espeak-ng voice for speech (default: English)",
     .apply = SetText<&O::voice>},
    {.name = "audio-out",
     .argument = "FILE",
     .help = "write everything the run sounds to FILE as a\n"
             "48 kHz 16-bit mono WAV, on the run's clock",
     .apply = SetText<&O::audio_out_path>},
    {.name = "read-aloud",
     .help = "speak each screen's words once it is drawn, and the\n"
             "menu item under the pointer; a key stops the speech\n"
             "(window: Ctrl+R turns it on and off)",
     .apply = SetFlag<&O::read_aloud>},
    {.name = "transcript",
     .argument = "FILE",
     .help = "write each screen's number, name and words, and what\n"
             "was typed or chosen there, to FILE (UTF-8 text)",
     .apply = SetText<&O::transcript_path>},
    {.name = "external-sound",
     .help = "v and i start VPLAY.EXE and PC-TALK.EXE as\n"
             "outside programs instead of playing and speaking",
     .apply = SetFlag<&O::external_sound>},
    {.name = "start",
     .argument = "N|NAME",
     .help = "begin the list at screen N (or the one named NAME)",
     .apply = SetText<&O::start>},
    {.name = "version",
     .short_name = 'V',
     .help = "print the version and exit",
     .apply = Nothing,
     .asks = OptionAsks::kVersion},
    {.name = "help",
     .short_name = 'h',
     .help = "print this help and exit",
     .apply = Nothing,
     .asks = OptionAsks::kHelp},
}};

}  // namespace

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it or pointers to its rows. They see the rows in the order written above.
std::span<const OptionEntry> OptionTable() {
  return kOptions;
}

// Expects the name without its leading dashes or any `=VALUE`, and compares it whole: "key" finds
// neither "keys" nor "keys-file". An unknown name gives null, so the result must be tested before
// use.
const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const OptionEntry* FindShortOption(char letter) {
  for (const OptionEntry& entry : kOptions) {
    // Rows without a short form hold '\0'. Without the first test, a search for '\0' would return
    // the first of them, "headless", instead of null. Case counts: 'V' is the version, while 'v'
    // finds nothing.
    if (entry.short_name != '\0' && entry.short_name == letter) return &entry;
  }
  return nullptr;
}

}  // namespace talpa
