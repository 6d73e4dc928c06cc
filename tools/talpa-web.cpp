// talpa-web: packs a presentation and the browser player into a folder of
// static files that any web server (or a file:// URL, when small) plays.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib/tool_io.h"
#include "lib/web_pack.h"
#include "program/check_mode.h"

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

// The size in the text comes from kWebEmbedLimitBytes: 64 << 20 bytes, shifted back, prints as 64.
void Usage() {
  std::printf(
      "Usage: talpa-web [--all] [--runtime DIR] PRESENTATION OUTDIR\n"
      "\n"
      "Writes OUTDIR/index.html, the browser player and the presentation's\n"
      "files, so that OUTDIR plays the presentation in a web browser: serve it\n"
      "with any web server (python3 -m http.server -d OUTDIR) or, for a\n"
      "presentation under %llu MB, open OUTDIR/index.html as a file.\n"
      "\n"
      "PRESENTATION  a folder (its talpa.cfg is played), a screen list or a screen,\n"
      "              as the player's first parameter takes them\n"
      "--all         pack every file of the folder, not only those the\n"
      "              presentation reaches (as talpa --check walks it)\n"
      "--runtime DIR where the built player is (default: beside this program,\n"
      "              else the source tree's build-web/runtime from `make web`)\n"
      "\n"
      "Files outside the presentation's folder are never packed.\n",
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

// Single quotes stay as they are, so the result fits element text and double-quoted attributes.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Inside a <script>, "</" would end it early.
std::string ScriptSafe(std::string json) {
  // JSON reads "\/" as a plain slash, so the page still parses the same value: "a</b" becomes
  // "a<\/b".
  for (std::size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 2)) {
    json.replace(at, 2, "<\\/");
  }
  return json;
}

void Replace(std::string& text, const std::string& what, const std::string& with) {
  // Replaces the first occurrence only; text without the placeholder is left unchanged.
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The files to pack, as paths within `folder` ('/' between folders).
std::vector<std::string> FilesToPack(const fs::path& folder, const std::string& param, bool all,
                                     std::vector<std::string>& outside) {
  // The set drops files that are reached more than once and sorts the names, so the pack's order
  // does not depend on the order of the walk.
  std::set<std::string> names;
  std::error_code ec;
  // The root and each file are both resolved, links and ".." included, before they are compared. A
  // link inside the folder that leads elsewhere therefore counts as outside.
  const fs::path root = fs::weakly_canonical(folder, ec);
  auto add = [&](const fs::path& path) {
    const fs::path real = fs::weakly_canonical(folder / path, ec);
    const fs::path rel = real.lexically_relative(root);
    // With root /p, the file /q/a.gif becomes ../q/a.gif, and its first element gives it away. An
    // absolute `path` replaces `folder` in the join above and meets the same test.
    if (ec || rel.empty() || *rel.begin() == ".." || rel.is_absolute()) {
      outside.push_back(path.string());
      return;
    }
    // Folders and names without a file are dropped silently; only paths outside the folder are
    // reported.
    if (fs::is_regular_file(real, ec)) names.insert(rel.generic_string());
  };
  if (all) {
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // `add` expects paths relative to the folder, while the iterator returns them with the
      // folder in front.
      if (it->is_regular_file(ec)) add(it->path().lexically_relative(folder));
    }
  } else {
    // The walk resolves DOS names from the presentation's folder.
    const fs::path before = fs::current_path(ec);
    fs::current_path(folder, ec);
    const std::vector<std::string> reached = talpa::ReachableFiles(param);
    // The working directory belongs to the whole process. It must be back before `add` runs,
    // because a relative `folder` counts from where the program started, as does a relative
    // runtime folder used later.
    fs::current_path(before, ec);
    for (const auto& r : reached) add(r);
  }
  return {names.begin(), names.end()};
}

}  // namespace

int main(int argc, char** argv) {
  bool all = false;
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
    } else if (a == "--runtime") {
      if (++i >= argc) return Fail(kTool, "--runtime needs a folder");
      runtime_arg = argv[i];
    } else if (a.size() > 1 && a[0] == '-' && a != "--") {
      return Fail(kTool, "unknown option " + a + " (see --help)");
    } else if (a != "--") {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Fail(kTool, "expected: PRESENTATION OUTDIR (see --help)");
  std::error_code ec;
  const fs::path presentation = positional[0];
  // Made absolute while the starting directory is still current, so the later change of directory
  // cannot affect it.
  const fs::path out_dir = fs::absolute(positional[1], ec);
  if (!fs::exists(presentation, ec)) return Fail(kTool, positional[0] + " not found");
  const bool is_folder = fs::is_directory(presentation, ec);
  // "talks/show.cfg" gives folder "talks" and param "show.cfg"; a bare "show.cfg" has no parent,
  // so its folder is ".".
  const fs::path folder = is_folder                            ? presentation
                          : presentation.parent_path().empty() ? fs::path(".")
                                                               : presentation.parent_path();
  // Empty means that a folder was named: the walk then starts from kDefaultList and the page
  // passes no argument to the player.
  const std::string param = is_folder ? "" : presentation.filename().string();

  const fs::path runtime = RuntimeDir(runtime_arg);
  // The player and the template are checked before the output folder is created, so a missing
  // runtime leaves nothing half written.
  for (const char* f : kRuntimeFiles) {
    if (!fs::exists(runtime / f, ec)) {
      return Fail(kTool, "no browser player in '" + runtime.string() +
                             "' (build it with `make web`, or name it with --runtime)");
    }
  }
  if (!fs::exists(runtime / kPageTemplate, ec)) {
    return Fail(kTool, "no page template in '" + runtime.string() + "'");
  }

  std::vector<std::string> outside;
  const std::vector<std::string> names =
      FilesToPack(folder, param.empty() ? kDefaultList : param, all, outside);
  // Files outside the folder only cause a warning; packing goes on with the rest.
  for (const auto& o : outside) {
    std::fprintf(stderr, "%s: %s is outside the presentation's folder: not packed\n", kTool,
                 o.c_str());
  }
  if (names.empty()) {
    return Fail(kTool,
                "nothing to pack: " + positional[0] + " reaches no file (try talpa --check)");
  }

  fs::create_directories(out_dir, ec);
  // Tests the outcome rather than the error code, so a folder that already exists is fine and a
  // plain file of that name is refused.
  if (!fs::is_directory(out_dir, ec)) return Fail(kTool, "cannot make " + out_dir.string());
  std::vector<talpa::tools::WebPackFile> files;
  // The first member is the name inside the pack, the second the place to read from. WriteWebPack
  // keeps pointers into `files` while it runs.
  for (const auto& n : names) files.push_back({n, (folder / n).string()});
  const talpa::tools::WebPackResult pack = talpa::tools::WriteWebPack(files, out_dir.string());
  if (!pack.ok) return Fail(kTool, pack.error);

  for (const char* f : kRuntimeFiles) {
    // Overwriting lets a second run into the same folder bring the player up to date.
    fs::copy_file(runtime / f, out_dir / f, fs::copy_options::overwrite_existing, ec);
    if (ec) return Fail(kTool, "cannot write " + (out_dir / f).string());
  }
  // The page is titled as the window would be; Res keeps its screen per
  // presentation, by the folder's name and what is played.
  const std::string shown = param.empty() ? kDefaultList : param;
  std::string title_json, id_json, param_json;
  // Resolving the folder gives even "." a real name: run inside /srv/talks, the id is
  // "talks/talpa.cfg".
  const std::string id = fs::weakly_canonical(folder, ec).filename().string() + "/" + shown;
  // JsonString adds the quotes itself, so both results go into the manifest without further
  // quoting.
  if (!talpa::tools::JsonString(id, id_json) || !talpa::tools::JsonString(param, param_json)) {
    return Fail(kTool, "the name " + param + " is not UTF-8");
  }
  // `embed` stays empty when the pack was too large for a script, and `args` is an empty list when
  // a folder was given.
  std::string manifest = std::string("{\"data\":\"") + talpa::tools::kWebDataName +
                         "\",\"embed\":\"" + (pack.embedded ? talpa::tools::kWebEmbedName : "") +
                         "\",\"id\":" + id_json + ",\"args\":[" +
                         (param.empty() ? "" : param_json) + "]}";
  std::string page = ReadText(runtime / kPageTemplate);
  Replace(page, "@TITLE@", HtmlEscaped("TALPA - " + shown));
  // The title is HTML and the manifest sits in a script, so each needs its own escaping.
  Replace(page, "@MANIFEST@", ScriptSafe(manifest));
  // The page is written last, after the data and the player files it refers to are in place.
  if (!talpa::tools::WriteBytes((out_dir / "index.html").string(),
                                std::vector<uint8_t>(page.begin(), page.end()))) {
    return Fail(kTool, "cannot write " + (out_dir / "index.html").string());
  }
  // The size covers head and tail in units of a million bytes, without the player files or the
  // embedded script.
  std::printf("%s: %zu files, %.1f MB, in %s%s\n", kTool, names.size(),
              static_cast<double>(pack.head_bytes + pack.tail_bytes) / 1e6, out_dir.c_str(),
              pack.embedded ? "" : " (serve it: too large to open as a file)");
  return 0;
}
