#include "program/export_mode.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "navigation/screen_list.h"
#include "platform/os/cpu_cores.h"
#include "platform/presentation/dos_case.h"
#include "platform/os/file_system.h"
#include "platform/platform.h"
#include "platform/input/scripted_input.h"
#include "platform/output/snapshot_writers.h"
#include "platform/output/terminal_text.h"
#include "program/html_text.h"
#include "program/session.h"
#include "program/startup.h"
#include "script/play_screen.h"
#include "platform/presentation/dos_names.h"
#include "platform/audio/audio.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {

namespace {

// Every wait that the auto demonstration does not skip (the loop command,
// the puzzle, the Live Text viewer) is answered as an impatient viewer would:
// Esc, then "y" to a question.
constexpr int kAnswers = 2000;

void AnswerEveryWait(Session& s, bool first) {
  ScriptedInput& in = s.platform.scripted;
  // Delivery only reads the events: parsed once, given again to each screen.
  if (first) {
    in.events.clear();
    std::string error;
    std::string keys;
    for (int i = 0; i < kAnswers; ++i) keys += "<Esc>y";
    ParseScriptedInput(keys, in.events, error);
  }
  in.next = 0;
  in.pending_wait_ms = 0;
  in.active = true;
  in.last_delivery_ms = NowMs(s.platform);
}

struct Page {
  int number = 0;  // in the screen list
  std::string file;
  std::string name;
  bool missing = false;
  std::string sound;  // empty: the screen sounds nothing
};

// A screen that cannot be opened plays as an empty one; the export says so.
// An entry is read as playing reads it: its first word names a program (never
// started by an export, so never missing) or a picture; else the whole entry
// is a script.
bool ScreenMissing(Platform& p, const std::string& entry) {
  const std::size_t blank = entry.size() > 3 ? entry.find(' ', 3) : std::string::npos;
  const std::string word = entry.substr(0, blank);
  const std::string ext = word.size() > 4 ? UpperCased(word.substr(word.size() - 4)) : "";
  if (ext == ".EXE" || ext == ".COM" || ext == ".BAT") return false;
  const std::string name = ext == ".PCX" || ext == ".GIF" ? word : entry;
  if (p.root) return p.root->Lookup(name) != PresentationRoot::Found::kFile;
  return !IsRegularFile(ResolveDosPath(name));
}

bool WriteIndex(const std::string& dir, const std::string& title, const std::vector<Page>& pages) {
  std::ostringstream html;
  html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<title>" << HtmlEscaped(title) << "</title>\n<style>\n"
       << "body { background: #202020; color: #e0e0e0; font-family: sans-serif; margin: 2em; }\n"
       << "figure { margin: 0 0 2em 0; }\n"
       // Every mode fills a 4:3 area on a monitor of its time.
       << "img { display: block; width: min(100%, 960px); aspect-ratio: 4 / 3; height: auto;\n"
       << "      image-rendering: pixelated; background: #000; }\n"
       << "figcaption { margin-top: 0.4em; }\naudio { display: block; margin-top: 0.4em; }\n"
       << ".missing figcaption { color: #ff8080; }\n</style>\n</head>\n<body>\n"
       << "<h1>" << HtmlEscaped(title) << "</h1>\n";
  for (const Page& page : pages) {
    html << "<figure id=\"screen-" << page.number << "\""
         << (page.missing ? " class=\"missing\"" : "") << ">\n<img src=\"" << HtmlEscaped(page.file)
         << "\" alt=\"" << HtmlEscaped(page.name) << "\">\n";
    if (!page.sound.empty()) {
      html << "<audio controls preload=\"none\" src=\"" << HtmlEscaped(page.sound)
           << "\"></audio>\n";
    }
    html << "<figcaption>" << page.number << ". " << HtmlEscaped(page.name)
         << (page.missing ? " (missing: the screen was not found)" : "")
         << "</figcaption>\n</figure>\n";
  }
  html << "</body>\n</html>\n";
  return ReplaceFileAtomically(dir + "/index.html", html.str());
}

}  // namespace

std::string ExportFileName(int number, const std::string& screen_name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%03d-", number);
  std::string name;
  for (const char c : screen_name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return prefix + name + ".png";
}

int ExportPresentation(Session& s, const std::string& list_file, const std::string& dir) {
  if (!MakeDirectories(dir)) {
    std::fprintf(stderr, "talpa: cannot make the export folder %s\n", dir.c_str());
    return 1;
  }
  if (!ReadScreenList(s, list_file)) {
    std::fprintf(stderr, "talpa: %s: no screen list to export\n", TerminalSafe(list_file).c_str());
    return 1;
  }
  const bool tty = StandardErrorIsTerminal();
  std::vector<Page> pages;  // those written
  // Sounds play whole: the keys that answer every wait must not cut them off.
  s.platform.audio.uninterruptible = true;
  bool all_written = true;
  int missing = 0;
  // The pictures are encoded on the other cores while the next screens play.
  SnapshotWriters writers(UsableCores());
  for (int i = 1; i <= s.nav.ScreenCount; ++i) {
    const std::string name = s.nav.ScreenList[static_cast<std::size_t>(i)].str();
    std::fprintf(stderr, tty ? "\rexport: %d/%d %-12s" : "export: %d/%d %s\n", i, s.nav.ScreenCount,
                 TerminalSafe(name).c_str());
    std::fflush(stderr);
    const bool not_found = ScreenMissing(s.platform, name);
    if (not_found) {
      ++missing;
      std::fprintf(stderr, "%stalpa: %s: screen not found\n", tty ? "\n" : "",
                   TerminalSafe(name).c_str());
    }
    s.nav.CurrentScreen = static_cast<uint8_t>(i);
    s.script.reader.ScreenName = name;
    s.display.AutoDemo = true;
    AnswerEveryWait(s, i == 1);
    const std::string file = ExportFileName(i, name);
    const std::string sound = file.substr(0, file.size() - 4) + ".wav";
    BeginScreenTrack(s.platform, dir + "/" + sound);
    PlayScreen(s, "");
    writers.Write(s.platform.video, dir + "/" + file);
    const bool sounded = EndScreenTrack(s.platform, dir + "/" + sound);
    pages.push_back({i, file, name, not_found, sounded ? sound : std::string()});
  }
  if (tty) std::fputc('\n', stderr);
  // Only the pages written count, and only they are in the index.
  for (const std::string& path : writers.Finish()) {
    std::fprintf(stderr, "talpa: cannot write %s\n", path.c_str());
    all_written = false;
    std::erase_if(pages, [&](const Page& page) { return dir + "/" + page.file == path; });
  }
  if (!WriteIndex(dir, s.platform.config.title, pages)) {
    std::fprintf(stderr, "talpa: cannot write %s/index.html\n", dir.c_str());
    all_written = false;
  }
  std::fprintf(stderr, "export: %zu screens written to %s\n", pages.size(), dir.c_str());
  if (!all_written) std::fprintf(stderr, "talpa: some files of the export could not be written\n");
  if (missing > 0) {
    std::fprintf(stderr, "talpa: %d of %d screens not found; they are marked in index.html\n",
                 missing, static_cast<int>(s.nav.ScreenCount));
  }
  return all_written && missing == 0 ? 0 : 1;
}

}  // namespace talpa
