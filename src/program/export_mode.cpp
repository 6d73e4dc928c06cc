#include "program/export_mode.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "navigation/screen_list.h"
#include "platform/audio/audio.h"
#include "platform/input/scripted_input.h"
#include "platform/os/cpu_cores.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/output/audio_track.h"
#include "platform/output/snapshot_writers.h"
#include "platform/output/terminal_text.h"
#include "platform/platform.h"
#include "platform/presentation/dos_case.h"
#include "platform/presentation/presentation_root.h"
#include "program/html_text.h"
#include "program/session.h"
#include "program/startup.h"
#include "script/play_screen.h"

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
    std::string keys;
    for (int i = 0; i < kAnswers; ++i) keys += "<Esc>y";
    in.events = ParseScriptedInput(keys).value_or(ScriptedEvents());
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
  std::string sound;          // empty: the screen sounds nothing
  bool cut = false;           // still playing at kScreenTrackLimitMs
  std::string starts;         // the programs it would start, never started by an export
  std::string words;          // the words on the screen, a line each
  bool text_written = false;  // TextFileName(file) holds them
};

std::string TextFileName(const std::string& picture) {
  return picture.substr(0, picture.size() - 4) + ".txt";
}

// The words as text beside the picture, for readers and search engines; the
// picture's alt text is their first line.
std::string FirstLine(const std::string& words) {
  return words.substr(0, words.find('\n'));
}

std::string WordsHtml(const std::string& words) {
  if (words.empty()) return {};
  std::string html = "<div class=\"words\">\n";
  std::size_t from = 0;
  while (from < words.size()) {
    const std::size_t end = words.find('\n', from);
    html += "<p>" + HtmlEscaped(words.substr(from, end - from)) + "</p>\n";
    from = end == std::string::npos ? words.size() : end + 1;
  }
  return html + "</div>\n";
}

// Each screen has kScreenTrackLimitMs of its clock, whatever --max-time says
// (an export runs on the scripted clock, and ten minutes for the whole of it
// cut presentations with long sounds short, silently).
void GiveScreenItsTime(Platform& p) {
  p.config.max_time_ms = static_cast<uint32_t>(
      std::min<uint64_t>(NowMs(p) + kScreenTrackLimitMs, std::numeric_limits<uint32_t>::max()));
  p.max_time_told = true;  // the export names a screen cut there itself
  p.linger_expired = false;
}

// A screen the export ends in is left out: its track goes unwritten.
void DropScreenTrack(Platform& p, const std::string& path) {
  p.audio.screen_track.reset();
  if (os::NameTaken(path)) os::RemoveFile(path);
}

// The tracks an earlier export left under the names of this one's screens go
// before the first screen plays: a silent screen writes none, and its old one
// would sound beside the new picture. One listing of the folder, not a look
// for each screen.
void ClearStaleTracks(const Session& s, const std::string& dir) {
  const auto entries = os::ListDirectory(dir);
  if (!entries || entries->empty()) return;
  std::unordered_set<std::string> tracks;
  for (int i = 1; i <= s.nav.ScreenCount; ++i) {
    const std::string file = ExportFileName(i, s.nav.ScreenList[static_cast<std::size_t>(i)].str());
    tracks.insert(file.substr(0, file.size() - 4) + ".wav");
  }
  for (const std::string& entry : *entries) {
    if (tracks.count(entry) > 0) os::RemoveFile(dir + "/" + entry);
  }
}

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
  return p.root->Lookup(name) != PresentationRoot::Found::kFile;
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
       << ".missing figcaption { color: #ff8080; }\n"
       << ".words { max-width: 960px; }\n.words p { margin: 0.2em 0; }\n</style>\n</head>\n<body>\n"
       << "<h1>" << HtmlEscaped(title) << "</h1>\n";
  for (const Page& page : pages) {
    html << "<figure id=\"screen-" << page.number << "\""
         << (page.missing ? " class=\"missing\"" : "") << ">\n<img src=\"" << HtmlEscaped(page.file)
         << "\" alt=\"" << HtmlEscaped(page.words.empty() ? page.name : FirstLine(page.words))
         << "\">\n"
         << WordsHtml(page.words);
    if (!page.sound.empty()) {
      html << "<audio controls preload=\"none\" src=\"" << HtmlEscaped(page.sound)
           << "\"></audio>\n";
    }
    html << "<figcaption>" << page.number << ". " << HtmlEscaped(page.name)
         << (page.text_written
                 ? " (<a href=\"" + HtmlEscaped(TextFileName(page.file)) + "\">text</a>)"
                 : "")
         << (page.missing ? " (missing: the screen was not found)" : "")
         << (page.starts.empty() ? "" : " (starts " + HtmlEscaped(page.starts) + ")")
         << (page.cut ? " (cut: still playing after " +
                            std::to_string(kScreenTrackLimitMs / 60000) + " minutes)"
                      : "")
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
    PrintWarning("cannot make the export folder " + dir);
    return 1;
  }
  if (!ReadScreenList(s, list_file)) {
    PrintWarning(list_file + ": no screen list to export");
    return 1;
  }
  // An export starts no program: the presentation stays as it is, and each
  // name need be looked for once (a script is asked for many times a screen).
  s.platform.root->HoldStill();
  ClearStaleTracks(s, dir);
  const bool tty = StandardErrorIsTerminal();
  std::vector<Page> pages;  // those written
  // Sounds play whole: the keys that answer every wait must not cut them off.
  s.platform.audio.uninterruptible = true;
  bool all_written = true;
  int missing = 0;
  // A stop signal, a closed window or the presentation's own exit ends the
  // export; the index still lists what was written.
  bool ended = false;
  // The pictures are encoded on the other cores while the next screens play
  // (on one core, in turn with them); they can be made again, so they are not
  // waited for on the disk.
  SnapshotWriters writers(FileWriterThreads(), Durability::kQuick);
  for (int i = 1; i <= s.nav.ScreenCount && !ended; ++i) {
    if (EndRequestedFromOutside(s.platform)) {
      ended = true;
      break;
    }
    const std::string name = s.nav.ScreenList[static_cast<std::size_t>(i)].str();
    std::fprintf(stderr, tty ? "\rexport: %d/%d %-12s" : "export: %d/%d %s\n", i, s.nav.ScreenCount,
                 TerminalSafe(name).c_str());
    std::fflush(stderr);
    const bool not_found = ScreenMissing(s.platform, name);
    if (not_found) {
      ++missing;
      if (tty) std::fputc('\n', stderr);
      PrintWarning(name + ": screen not found");
    }
    s.nav.CurrentScreen = static_cast<uint8_t>(i);
    s.script.reader.ScreenName = name;
    s.display.AutoDemo = true;
    AnswerEveryWait(s, i == 1);
    const std::string file = ExportFileName(i, name);
    const std::string sound = file.substr(0, file.size() - 4) + ".wav";
    BeginScreenTrack(s.platform, dir + "/" + sound);
    GiveScreenItsTime(s.platform);
    bool cut = false;
    s.platform.program_attempts.clear();
    try {
      PlayScreen(s, "");
    } catch (const RunEnd&) {
      ended = EndRequestedFromOutside(s.platform) || s.display.Exiting;
      cut = !ended;
    }
    if (ended) {
      DropScreenTrack(s.platform, dir + "/" + sound);
      break;
    }
    if (cut) {
      if (tty) std::fputc('\n', stderr);
      PrintWarning(name + ": still playing after " + std::to_string(kScreenTrackLimitMs / 60000) +
                   " minutes; exported as it was then");
    }
    const bool sounded = EndScreenTrack(s.platform, dir + "/" + sound);
    // A stop while the track was mixed leaves it short: the screen is left out.
    if (EndRequestedFromOutside(s.platform)) {
      DropScreenTrack(s.platform, dir + "/" + sound);
      ended = true;
      break;
    }
    writers.Write(s.platform.video, dir + "/" + file);
    std::string starts;
    for (const std::string& program : s.platform.program_attempts)
      starts += (starts.empty() ? "" : ", ") + program;
    pages.push_back({i, file, name, not_found, sounded ? sound : std::string(), cut, starts,
                     s.gfx.words.Lines()});
  }
  if (tty) std::fputc('\n', stderr);
  // Only the pages written count, and only they are in the index.
  for (const std::string& path : writers.Finish()) {
    PrintWarning("cannot write " + path);
    all_written = false;
    std::erase_if(pages, [&](const Page& page) { return dir + "/" + page.file == path; });
  }
  // The words beside each picture written, as plain text too.
  for (Page& page : pages) {
    const std::string path = dir + "/" + TextFileName(page.file);
    page.text_written = WriteWholeFile(path, page.words);
    if (!page.text_written) {
      if (os::NameTaken(path)) os::RemoveFile(path);
      PrintWarning("cannot write " + path);
      all_written = false;
    }
  }
  if (!WriteIndex(dir, s.platform.config.title, pages)) {
    PrintWarning("cannot write " + dir + "/index.html");
    all_written = false;
  }
  // A screen that was not found is marked on the page, not counted written.
  const auto written =
      std::count_if(pages.begin(), pages.end(), [](const Page& page) { return !page.missing; });
  WriteUserLine("export", std::to_string(written) + (written == 1 ? " screen" : " screens") +
                              " written to " + dir);
  if (!all_written) PrintWarning("some files of the export could not be written");
  const bool whole = !ended;
  if (ended) {
    PrintWarning("stopped: " + std::to_string(pages.size()) + " of " +
                 std::to_string(s.nav.ScreenCount) + " screens exported; index.html lists them");
  }
  if (missing > 0) {
    PrintWarning(std::to_string(missing) + " of " + std::to_string(s.nav.ScreenCount) +
                 " screens not found; they are marked in index.html");
  }
  return all_written && whole && missing == 0 ? 0 : 1;
}

}  // namespace talpa
