// Opening a large Live Text file inside an archive against the same file in a
// folder, in the same run, min and median of ROUNDS taken in turns:
//  - a whole run of the player on a screen that opens the viewer (start,
//    window, exit: as a user sees it), wall and CPU, and the same run on a
//    screen without the viewer, which tells the archive's start apart;
//  - in this process, the viewer's open alone (the file opened, its first
//    window read and drawn) on a fresh presentation root that has read only
//    the screen, wall and the viewer thread's CPU.
// The text (TEXT_MB, default 120) comes from bench's own text generator; the
// archives hold it after the screens, as a presentation lays them out: zip
// (deflate), an ISO image and tar.gz. Also the time to the file's end (End
// waits for the whole extraction) and the peak memory, which must stay that
// of the folder.
//   livetext_archive_bench [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/video_mode.h"
#include "livetext/live_text_ops.h"
#include "livetext/livetext_state.h"
#include "platform/platform.h"
#include "platform/presentation/archive_index.h"
#include "platform/presentation/archive_limits.h"
#include "platform/presentation/presentation_root.h"
#include "program/session.h"
#include "script/text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts `args` (searched on PATH) in `dir`, its output dropped; 0 when it
// could not start.
pid_t Spawn(std::vector<std::string> args, const std::string& dir) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string cwd = fs::current_path().string();
  fs::current_path(dir);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  fs::current_path(cwd);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

bool Run(std::vector<std::string> args, const std::string& dir) {
  const pid_t pid = Spawn(std::move(args), dir);
  if (pid == 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct RunTime {
  double wall = 0, cpu = 0;
};

// A whole run of the player on `screen`, from `dir`.
RunTime PlayerRun(const std::string& screen, const std::string& dir) {
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = Spawn({TALPA_BINARY, "--headless", "--linger", "0", screen}, dir);
  RunTime t;
  if (pid == 0) return t;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto secs = [](const timeval& v) {
    return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6;
  };
  t.cpu = secs(usage.ru_utime) + secs(usage.ru_stime);
  return t;
}

double ThreadCpu() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Place {
  std::string name;
  std::string path;  // the folder, or the archive
  bool archive = false;
};

std::unique_ptr<talpa::PresentationRoot> RootOf(const Place& p) {
  if (!p.archive) return std::make_unique<talpa::FolderRoot>(p.path, std::string());
  auto index = talpa::ArchiveIndex::Read(talpa::ArchiveSource{p.path, {}});
  if (!index) return nullptr;
  return std::make_unique<talpa::ArchiveRoot>(p.path, std::move(*index), talpa::ArchiveIndex::kRoot,
                                              talpa::kDefaultExtractCapBytes);
}

// What the viewer does as it opens: the file, its first two bytes, the
// first window's text, drawn.
bool OpenViewer(talpa::Session& s) {
  talpa::LiveTextState& st = s.livetext;
  st = talpa::LiveTextState{};
  if (!st.TextFile.OpenAhead(s.platform, "TEXT\\BOOK.TXT")) return false;
  st.TextFile.SetReadAhead(64 * 1024);
  uint8_t head[2] = {0, 0};
  st.TextFile.Read(head, 2);
  talpa::DecideLineEnds(st);
  st.X1 = 10;
  st.Y1 = 30;
  st.X2 = 630;
  st.Y2 = 330;
  st.Closed = false;
  talpa::LoadStart(s);
  talpa::MeasureLineHeight(s);
  st.Rows = static_cast<int16_t>((st.Y2 - st.Y1) / s.drawing.FontLineHeight);
  talpa::DrawWindow(s, "");
  return true;
}

struct Figures {
  std::vector<double> open_wall, open_cpu, end_wall;
  std::vector<double> run_wall, run_cpu, bare_wall;
  double rss = 0;
};

double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const char* mb_env = std::getenv("TEXT_MB");
  const long text_mb = mb_env ? std::max(1L, std::atol(mb_env)) : 120;
  char tmpl[] = "/tmp/talpa-livetext-archive-XXXXXX";
  if (!::mkdtemp(tmpl)) return 2;
  const fs::path work = tmpl;
  const fs::path show = work / "show";
  fs::create_directories(show / "TEXT");
  const std::string gen = (fs::absolute(argv[0]).parent_path() / "find_text_gen").string();
  const std::string text = (show / "TEXT" / "BOOK.TXT").string();
  if (!Run({gen, text, std::to_string(text_mb << 20), "short", "30"}, work.string())) {
    std::puts("livetext_archive_bench: the text generator (bench/find_text_gen) did not run");
    fs::remove_all(work);
    return 2;
  }
  std::vector<std::string> screens{"OPEN.SCR", "NOTEXT.SCR"};
  std::ofstream(show / "NOTEXT.SCR") << "mode4\r\nO1\r\nRF60 40 620 320\r\nO15\r\n";
  std::ofstream(show / "OPEN.SCR")
      << "mode4\r\nO1\r\nRF60 40 620 320\r\nO15\r\ntv66 48 616 316 DEFAULT\r\n0 TEXT\\BOOK.TXT\r\n";
  for (int i = 1; i <= 18; ++i) {
    screens.push_back("S" + std::to_string(i) + ".SCR");
    std::ofstream(show / screens.back()) << "mode4\r\nO1\r\nRF60 40 620 320\r\n";
  }
  // The screens first, the text last.
  std::vector<std::string> zip{"zip", "-q", "-r", (work / "show.zip").string()};
  std::vector<std::string> tar{"tar", "czf", (work / "show.tgz").string()};
  for (const std::string& screen : screens) {
    zip.push_back(screen);
    tar.push_back(screen);
  }
  zip.push_back("TEXT/BOOK.TXT");
  tar.push_back("TEXT/BOOK.TXT");
  std::vector<Place> places{{"folder", show.string(), false}};
  if (Run(zip, show.string())) places.push_back({"zip", (work / "show.zip").string(), true});
  if (Run(tar, show.string())) places.push_back({"tar.gz", (work / "show.tgz").string(), true});
  if (Run({"xorriso", "-as", "mkisofs", "-quiet", "-R", "-J", "-o", (work / "show.iso").string(),
           show.string()},
          work.string())) {
    places.push_back({"ISO", (work / "show.iso").string(), true});
  }
  if (places.size() < 2) {
    std::puts("livetext_archive_bench: no archive could be made (zip, tar, xorriso)");
    fs::remove_all(work);
    return 2;
  }

  // A folder's names are resolved from the current directory, as in a run.
  fs::current_path(show);
  talpa::Options options;
  options.headless = true;
  talpa::Session s(talpa::MakePlatform(options), options);
  talpa::SetVideoMode(s, 16);
  std::vector<Figures> figures(places.size());
  bool all_open = true;
  for (int r = 0; r < rounds; ++r) {
    // Alternating, so that a busy moment of the machine hits all alike.
    for (std::size_t i = 0; i < places.size(); ++i) {
      const std::string at = places[i].path + "/";
      const RunTime run = PlayerRun(at + "OPEN.SCR", work.string());
      figures[i].run_wall.push_back(run.wall);
      figures[i].run_cpu.push_back(run.cpu);
      figures[i].bare_wall.push_back(PlayerRun(at + "NOTEXT.SCR", work.string()).wall);
      s.platform.root = RootOf(places[i]);
      if (!s.platform.root) {
        all_open = false;
        continue;
      }
      // The screen that opens the viewer is read before it.
      static_cast<void>(s.platform.root->PathToRead("OPEN.SCR"));
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpu();
      const bool opened = OpenViewer(s);
      const double cpu = ThreadCpu() - c0;
      const auto t1 = std::chrono::steady_clock::now();
      all_open = all_open && opened;
      figures[i].open_wall.push_back(std::chrono::duration<double>(t1 - t0).count());
      figures[i].open_cpu.push_back(cpu);
      if (r == 0) {
        // Once a place: to the file's end, and the memory that took.
        const auto e0 = std::chrono::steady_clock::now();
        talpa::LoadEnd(s);
        talpa::DrawWindow(s, "");
        figures[i].end_wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - e0).count());
        figures[i].rss = PeakRssMb();
      }
      s.livetext.TextFile.Close();
      s.platform.root.reset();  // stops an extraction still going on
    }
  }
  std::printf("a %ld MB text, %d rounds; ms, min/median\n", text_mb, rounds);
  std::printf("%-7s %15s %15s %8s %6s %15s %15s %8s %6s\n", "", "whole run", "run CPU", "no text",
              "ratio", "viewer open", "open CPU", "End", "RSS MB");
  const double folder = Median(figures[0].run_wall);
  double worst = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Figures& f = figures[i];
    const double ratio = folder > 0 ? Median(f.run_wall) / folder : 0;
    // A compressed tar is read whole to list it: its start, not the viewer's open.
    if (i > 0 && places[i].name != "tar.gz") worst = std::max(worst, ratio);
    std::printf("%-7s %7.2f/%7.2f %7.2f/%7.2f %8.2f %6.2f %7.3f/%7.3f %7.3f/%7.3f %8.1f %6.1f\n",
                places[i].name.c_str(), Min(f.run_wall) * 1e3, Median(f.run_wall) * 1e3,
                Min(f.run_cpu) * 1e3, Median(f.run_cpu) * 1e3, Median(f.bare_wall) * 1e3, ratio,
                Min(f.open_wall) * 1e3, Median(f.open_wall) * 1e3, Min(f.open_cpu) * 1e3,
                Median(f.open_cpu) * 1e3, Min(f.end_wall) * 1e3, f.rss);
  }
  std::puts(
      "(whole run: the player on a screen that opens the viewer; no text: the same screen without\n"
      " it, the archive's start; ratio: whole run / the folder's, medians; viewer open: in this\n"
      " process, from the open to the first window drawn; End: once, to the file's end; RSS: "
      "peak)");
  std::printf(
      "target: 5 Live Text in an archive opens within 1.5x of a folder (whole runs, zip and ISO "
      "medians): worst %.2f: %s\n",
      worst, all_open && worst <= 1.5 ? "met" : "missed");
  fs::current_path(work.parent_path());
  fs::remove_all(work);
  return 0;
}
