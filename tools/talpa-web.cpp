// talpa-web: packs a presentation and the browser player into a folder of
// static files that any web server (or a file:// URL, when small) plays.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lib/tool_io.h"
#include "lib/web_pack.h"
#include "platform/os/os.h"
#include "platform/output/terminal_text.h"
#include "platform/platform.h"
#include "platform/presentation/presentation_choice.h"
#include "platform/presentation/presentation_root.h"
#include "program/check_mode.h"
#include "program/html_text.h"
#include "program/presentation_name.h"
#include "sound/packed_sound.h"
#include "sound/sound_file.h"
#include "sound/speech.h"

#ifndef TALPA_WEB_RUNTIME_DIR
// Lets the program compile when the build does not set the directory.
#define TALPA_WEB_RUNTIME_DIR ""
#endif

namespace {

namespace fs = std::filesystem;
using talpa::tools::Fail;

constexpr const char* kTool = "talpa-web";
constexpr const char* kDefaultList = "talpa.cfg";
// What the page needs besides the data: the player and the page itself.
constexpr const char* kRuntimeFiles[] = {"talpa.js", "talpa.wasm", "talpa-wasm.js",
                                         "talpa-page.js"};
constexpr const char* kPageTemplate = "index.html";
// The player page (--player): it opens presentations itself; player.html
// becomes its index.html.
constexpr const char* kPlayerFiles[] = {
    "talpa-player.js",    "talpa.js",         "talpa.wasm",       "talpa-archive.js",
    "talpa-archive.wasm", "talpa-sound.js",   "talpa-sound.wasm", "talpa-speech.js",
    "talpa-speech.wasm",  "talpa-speech.data"};
constexpr const char* kPlayerPage = "player.html";
// Where the page's player finds its sounds decoded ahead (platform/web/web_sound_sources.cpp).
constexpr const char* kPackedSounds = "/talpa-sounds/";

void Usage() {
  std::printf(
      "Usage: talpa-web [--all] [--runtime DIR] PRESENTATION OUTDIR\n"
      "       talpa-web --player [--runtime DIR] OUTDIR\n"
      "\n"
      "Writes OUTDIR/index.html, the browser player and the presentation's\n"
      "files, so that OUTDIR plays the presentation in a web browser: serve it\n"
      "with any web server (python3 -m http.server -d OUTDIR) or, for a\n"
      "presentation under %llu MB, open OUTDIR/index.html as a file.\n"
      "\n"
      "PRESENTATION  a folder (its talpa.cfg is played), a screen list or a screen,\n"
      "              an archive or a path through one, as the player's first\n"
      "              parameter takes them (an archive's files are unpacked)\n"
      "--all         pack every file of the folder or archive, not only those\n"
      "              the presentation reaches (as talpa --check walks it)\n"
      "--player      write the player page instead: OUTDIR/index.html opens a\n"
      "              zip, ISO, 7z or tar file or a folder the viewer chooses, or\n"
      "              index.html?src=NAME for an archive served beside it\n"
      "--runtime DIR where the built player is (default: beside this program,\n"
      "              else the source tree's build-web/runtime from `make web`)\n"
      "\n"
      "Files outside the presentation's folder are never packed; a file it names\n"
      "and lacks is named, the page is made without it, and the status is 1.\n"
      "The page has no sound decoders or synthesiser of its own: the sound\n"
      "files the presentation plays are decoded here, and what it says (its i\n"
      "commands) is spoken here with espeak-ng, and packed as sound.\n",
      static_cast<unsigned long long>(talpa::tools::kWebEmbedLimitBytes >> 20));
}

// An explicit folder wins without a check; main tests its content. Next comes the installed place
// relative to the running program: /usr/bin/talpa-web looks in /usr/share/talpa/web. The built-in
// directory is the last resort, also where /proc/self/exe cannot be read.
std::string RuntimeDir(const std::string& asked) {
  if (!asked.empty()) return asked;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = exe.parent_path().parent_path() / "share" / "talpa" / "web";
    if (fs::exists(installed / kPageTemplate, ec)) return installed.string();
  }
  return TALPA_WEB_RUNTIME_DIR;
}

// A file that cannot be opened gives an empty string, so the caller has to check that it exists.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// JSON inside a <script>, every '<' as \u003c: a name holding "</script>",
// "<!--" or "<script" can neither end the script nor change how it parses.
std::string ScriptSafe(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

struct Placeholder {
  std::string_view name;  // "@TITLE@"
  std::string value;
};

// The template with its placeholders filled in one pass: what is filled in
// is never searched again, so a name holding "@MANIFEST@" stays a name.
std::string FillPage(const std::string& page, const std::vector<Placeholder>& fills) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t mark = page.find('@'); mark != std::string::npos; mark = page.find('@', at)) {
    out.append(page, at, mark - at);
    const auto fill = std::find_if(fills.begin(), fills.end(), [&](const Placeholder& f) {
      return page.compare(mark, f.name.size(), f.name) == 0;
    });
    out += fill == fills.end() ? std::string_view("@") : std::string_view(fill->value);
    at = mark + (fill == fills.end() ? 1 : fill->name.size());
  }
  out.append(page, at);
  return out;
}

// The page mounts the presentation's place at /MOUNT and starts in "/", so
// that the player finds (and titles) it as it does here: a folder by its name,
// a list or screen by its path through the folder.
std::string MountName(const talpa::PresentationChoice& choice, const std::string& start_dir) {
  std::string name;
  if (const auto* archive = dynamic_cast<const talpa::ArchiveRoot*>(choice.root.get())) {
    name = fs::path(archive->archive_path()).stem().string();
  } else {
    name = fs::path(choice.folder.empty() ? start_dir : choice.folder).filename().string();
  }
  // Nothing a page's path could trip on.
  if (name.empty() || name == "." || name == ".." || name == "tmp" || name == "dev" ||
      name == "proc" || name == "home") {
    name = "presentation";
  }
  return name;
}

// --player: the page that opens any presentation, copied as it is.
int WritePlayerPage(const fs::path& runtime, const fs::path& out_dir) {
  std::error_code ec;
  for (const char* f : kPlayerFiles) {
    if (!fs::exists(runtime / f, ec)) {
      return Fail(kTool, "no player page in '" + runtime.string() +
                             "' (build it with `make web`, or name it with --runtime)");
    }
  }
  fs::create_directories(out_dir, ec);
  if (!fs::is_directory(out_dir, ec)) return Fail(kTool, "cannot make " + out_dir.string());
  auto copy = [&](const char* from, const char* to) {
    fs::copy_file(runtime / from, out_dir / to, fs::copy_options::overwrite_existing, ec);
    return !ec;
  };
  for (const char* f : kPlayerFiles) {
    if (!copy(f, f)) return Fail(kTool, "cannot write " + (out_dir / f).string());
  }
  if (!copy(kPlayerPage, "index.html")) {
    return Fail(kTool, "cannot write " + (out_dir / "index.html").string());
  }
  std::printf(
      "%s: the player page in %s (serve it; open index.html?src=NAME for an archive beside it)\n",
      kTool, talpa::TerminalSafe(out_dir.string()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool all = false;
  bool player = false;
  std::string runtime_arg;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    }
    if (a == "--all") {
      all = true;
    } else if (a == "--player") {
      player = true;
    } else if (a == "--runtime") {
      if (++i >= argc) return Fail(kTool, "--runtime needs a folder");
      runtime_arg = argv[i];
    } else if (a.size() > 1 && a[0] == '-' && a != "--") {
      return Fail(kTool, "unknown option " + a + " (see --help)");
    } else if (a != "--") {
      positional.push_back(a);
    }
  }
  std::error_code ec;
  if (player) {
    if (positional.size() != 1 || all) return Fail(kTool, "expected: --player OUTDIR (see --help)");
    return WritePlayerPage(fs::absolute(RuntimeDir(runtime_arg), ec), positional[0]);
  }
  if (positional.size() != 2) return Fail(kTool, "expected: PRESENTATION OUTDIR (see --help)");
  const fs::path out_dir = fs::absolute(positional[1], ec);

  const fs::path runtime = fs::absolute(RuntimeDir(runtime_arg), ec);
  for (const char* f : kRuntimeFiles) {
    if (!fs::exists(runtime / f, ec)) {
      return Fail(kTool, "no browser player in '" + runtime.string() +
                             "' (build it with `make web`, or name it with --runtime)");
    }
  }
  if (!fs::exists(runtime / kPageTemplate, ec)) {
    return Fail(kTool, "no page template in '" + runtime.string() + "'");
  }

  // Where the presentation lies, as the player finds it: a folder, a list or
  // a screen in one, an archive or a path through one.
  const talpa::Result<std::string> here = talpa::os::CurrentDirectory();
  if (!here) {
    return Fail(kTool, "the current directory cannot be found: " + here.error().reason);
  }
  const std::string& start_dir = *here;
  talpa::Result<talpa::PresentationChoice> chosen =
      talpa::ChoosePresentation(positional[0], start_dir);
  if (!chosen) return Fail(kTool, chosen.error().reason);
  talpa::PresentationChoice& choice = *chosen;
  // The page is titled as the window would be.
  talpa::Options shown_options;
  shown_options.first_as_typed = positional[0];
  const std::string shown = talpa::PresentationName(shown_options, *choice.root);
  const bool typed_folder_or_archive =
      fs::is_directory(positional[0], ec) ||
      (dynamic_cast<const talpa::ArchiveRoot*>(choice.root.get()) &&
       fs::is_regular_file(positional[0], ec));
  const std::string mount = MountName(choice, start_dir);
  if (!choice.folder.empty()) {
    if (const talpa::Status entered = talpa::os::ChangeDirectory(choice.folder); !entered) {
      return Fail(kTool, choice.folder + ": " + entered.error().reason);
    }
  }
  talpa::PresentationRoot& root = *choice.root;
  const std::string first = choice.first.value_or(kDefaultList);
  const std::optional<std::string> first_place = root.PlacePath(first);

  // The walk, also for --all: what the presentation plays and says.
  const talpa::Reach reach = talpa::ReachableFiles(first, root);
  // A page of a presentation that lacks files is still made, and fails.
  for (const std::string& missing : reach.missing) talpa::WriteUserLine(kTool, missing);
  std::set<std::string> names = reach.files;
  if (all) {
    for (auto& n : root.PlaceFiles()) names.insert(std::move(n));
  } else {
    for (const auto& o : reach.outside) {
      talpa::WriteUserLine(kTool, o + " is outside the presentation's folder: not packed");
    }
  }
  if (names.empty() || !first_place) {
    return Fail(kTool,
                "nothing to pack: " + positional[0] + " reaches no file (try talpa --check)");
  }

  fs::create_directories(out_dir, ec);
  if (!fs::is_directory(out_dir, ec)) return Fail(kTool, "cannot make " + out_dir.string());
  std::vector<talpa::tools::WebPackFile> files;
  for (const auto& n : names) {
    const auto source = root.PathToReadPlaced(n);
    if (!source) return Fail(kTool, "cannot read " + n);
    files.push_back({n, *source});
  }
  // The page has no sound decoders and no synthesiser: what the presentation
  // plays is decoded here, and what it says spoken, as the player would.
  const fs::path decoded_dir = out_dir / "talpa-sounds.tmp";
  fs::remove_all(decoded_dir, ec);
  fs::create_directories(decoded_dir, ec);
  auto add_decoded = [&](const std::string& name, const talpa::sound::Sound& sound) {
    const fs::path at = decoded_dir / name;
    if (!talpa::tools::WriteBytes(at.string(), talpa::sound::EncodePackedSound(sound)))
      return false;
    files.push_back({std::string(kPackedSounds) + name, at.string()});
    return true;
  };
  for (const std::string& place : reach.sounds) {
    const auto source = root.PathToReadPlaced(place);
    const auto bytes = source ? talpa::tools::ReadBytes(*source) : std::nullopt;
    if (!bytes) continue;
    const auto sound = talpa::sound::LoadSound(*bytes);
    if (sound && !add_decoded(talpa::sound::DecodedSoundName(*bytes), *sound)) {
      return Fail(kTool, "cannot write in " + decoded_dir.string());
    }
  }
  if (!reach.spoken.empty()) {
    auto speech = talpa::sound::Speech::Open("");
    if (!speech) {
      talpa::WriteUserLine(kTool, "no speech in the page: " + speech.error().reason);
    } else {
      for (const std::string& text : reach.spoken) {
        const std::string utf8 = talpa::sound::Cp437ToUtf8(text);
        if (!add_decoded(talpa::sound::SpokenSoundName("", utf8), (*speech)->Say(utf8))) {
          return Fail(kTool, "cannot write in " + decoded_dir.string());
        }
      }
    }
  }
  const talpa::tools::WebPackResult pack = talpa::tools::WriteWebPack(files, out_dir.string());
  fs::remove_all(decoded_dir, ec);
  if (!pack.ok) return Fail(kTool, pack.error);

  for (const char* f : kRuntimeFiles) {
    fs::copy_file(runtime / f, out_dir / f, fs::copy_options::overwrite_existing, ec);
    if (ec) return Fail(kTool, "cannot write " + (out_dir / f).string());
  }
  // A folder or an archive with its list on top is named as typed; anything
  // else by its path from the top. Res keeps its screen per presentation.
  const std::string folder_in_place = root.PlaceFolder();
  const std::string arg =
      typed_folder_or_archive && folder_in_place.empty() ? mount : mount + "/" + *first_place;
  const std::string home = "/" + mount + (folder_in_place.empty() ? "" : "/" + folder_in_place);
  std::string id_json, arg_json, mount_json, home_json;
  if (!talpa::tools::JsonString(shown + "/" + *first_place, id_json) ||
      !talpa::tools::JsonString(arg, arg_json) ||
      !talpa::tools::JsonString("/" + mount, mount_json) ||
      !talpa::tools::JsonString(home, home_json)) {
    return Fail(kTool, "the name " + arg + " is not UTF-8");
  }
  const std::string manifest =
      std::string("{\"data\":\"") + talpa::tools::kWebDataName + "\",\"embed\":\"" +
      (pack.embedded ? talpa::tools::kWebEmbedName : "") + "\",\"id\":" + id_json +
      ",\"mount\":" + mount_json + ",\"home\":" + home_json + ",\"args\":[" + arg_json + "]}";
  const std::string page =
      FillPage(ReadText(runtime / kPageTemplate),
               {{"@TITLE@", talpa::HtmlEscaped(shown == "TALPA" ? shown : shown + " - TALPA")},
                {"@MANIFEST@", ScriptSafe(manifest)}});
  if (!talpa::tools::WriteBytes((out_dir / "index.html").string(),
                                std::vector<uint8_t>(page.begin(), page.end()))) {
    return Fail(kTool, "cannot write " + (out_dir / "index.html").string());
  }
  std::printf("%s: %zu files, %.1f MB, in %s%s\n", kTool, names.size(),
              static_cast<double>(pack.head_bytes + pack.tail_bytes) / 1e6,
              talpa::TerminalSafe(out_dir.string()).c_str(),
              pack.embedded ? "" : " (serve it: too large to open as a file)");
  if (!reach.missing.empty()) {
    return Fail(kTool,
                "the presentation names files it lacks (above): the page plays without them");
  }
  return 0;
}
