// Showing pictures against Pillow's decoder (Debian's python3-pil) on the same
// files in the same run. The files come from bench/picture_gen.py, written by
// Pillow and netpbm rather than by our own encoder: flat drawings, dithered
// photos and noise at 640 x 480, 640 x 350 and 320 x 200, as PCX in 2, 4, 16
// and 256 colours and GIF in 16 and 256. Rounds interleave the two decoders;
// each file's figure is the fastest of REPEAT decodes, wall and CPU (the
// decoding thread's), and a class's ratio is TALPA / Pillow on the sum of its
// files: the best round and the median round.
//   picture_bench [ROUNDS [CLASS]]   (CLASS: only the classes whose name holds it)
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/picture_show.h"
#include "platform/platform.h"
#include "program/session.h"

// Three synthetic images in three sizes are encoded in nine formats into a temporary directory,
// and the list of cases gives each file's kind, path and screen mode. In every round OursOnce
// times each file in one headless session, then PillowOnce hands the whole list to a single Python
// child, which inherits this environment. The two sets of times are paired by index, so both must
// keep the order of the cases. Sums per kind and round collect in per_round, from which the table
// is printed.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRepeat = 5;
const char* const kPython = "/usr/bin/python3";

struct Case {
  std::string kind;  // "GIF 256 photo"
  std::string path;
  int mode = 25;
};

struct Time {
  double wall = 0, cpu = 0;
};

// Runs a program without a shell; its standard output, or nothing when it
// could not be started or failed.
std::optional<std::string> Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t got; (got = ::read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(got));
  ::close(fds[0]);
  if (rc != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

int ModeFor(const std::string& kind, int height) {
  const bool many = kind.find(" 256 ") != std::string::npos;
  if (many) return 25;
  return height <= 350 ? 16 : 18;
}

// The picture's height from its header, for the mode it is shown in.
int HeightOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t h[12] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (path.ends_with(".GIF")) return h[8] | (h[9] << 8);
  return (h[10] | (h[11] << 8)) - (h[6] | (h[7] << 8)) + 1;
}

std::vector<Case> MakeFiles(const fs::path& dir) {
  const auto made =
      Run({kPython, std::string(TALPA_SOURCE_DIR) + "/bench/picture_gen.py", dir.string()});
  std::vector<Case> cases;
  if (!made) return cases;
  std::ifstream manifest(dir / "manifest.txt");
  std::string line;
  while (std::getline(manifest, line)) {
    const std::size_t a = line.find('\t'), b = line.rfind('\t');
    if (a == std::string::npos || a == b) continue;
    Case c{line.substr(0, a), line.substr(b + 1)};
    c.mode = ModeFor(c.kind, HeightOf(c.path));
    cases.push_back(std::move(c));
  }
  return cases;
}

double ThreadCpu() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Time OursOnce(talpa::Session& s, const Case& c) {
  Time best{1e9, 1e9};
  for (int i = 0; i < kRepeat; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpu();
    if (c.path.ends_with(".GIF")) {
      talpa::GfxShowGif(s.gfx, c.path, 0);
    } else {
      talpa::GfxShowPcx(s.gfx, c.path, 0);
    }
    const double cpu = ThreadCpu() - c0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best.wall = std::min(best.wall, wall);
    best.cpu = std::min(best.cpu, cpu);
  }
  return best;
}

// Pillow's fastest decode of each file (negative when it cannot read it).
std::vector<Time> PillowOnce(const std::vector<Case>& cases) {
  std::vector<std::string> args{kPython, std::string(TALPA_SOURCE_DIR) + "/bench/pillow_time.py",
                                std::to_string(kRepeat)};
  for (const Case& c : cases) args.push_back(c.path);
  std::vector<Time> times;
  const auto out = Run(std::move(args));
  if (!out) return times;
  std::istringstream in(*out);
  std::string wall, cpu, path;
  while (in >> wall >> cpu >> path) {
    times.push_back(wall == "-" ? Time{-1, -1} : Time{std::stod(wall), std::stod(cpu)});
  }
  return times;
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values,
// and with none it returns 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (!fs::exists(kPython)) {
    std::puts("picture_bench: /usr/bin/python3 with python3-pil is needed for the comparison");
    return 2;
  }
  char tmpl[] = "/tmp/talpa-picture-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) return 2;
  const fs::path dir = tmpl;
  std::vector<Case> cases = MakeFiles(dir);
  if (argc > 2) {
    const std::string only = argv[2];
    std::erase_if(cases, [&](const Case& c) { return c.kind.find(only) == std::string::npos; });
  }
  if (cases.empty()) {
    std::puts("picture_bench: bench/picture_gen.py wrote no pictures (python3-pil and netpbm?)");
    fs::remove_all(dir);
    return 2;
  }
  talpa::Options options;
  options.headless = true;
  talpa::Session s(talpa::MakePlatform(options), options);

  // Per class, each round's sums: ours and Pillow's.
  std::map<std::string, std::vector<std::pair<Time, Time>>> per_round;
  std::map<std::string, int> files;
  std::map<std::string, bool> pillow_reads;
  for (const Case& c : cases) ++files[c.kind];
  for (int r = 0; r < rounds; ++r) {
    std::map<std::string, std::pair<Time, Time>> sums;
    std::vector<Time> ours(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (talpa::GfxGetMode(s.gfx) != cases[i].mode) talpa::GfxSetMode(s.gfx, cases[i].mode);
      ours[i] = OursOnce(s, cases[i]);
    }
    const std::vector<Time> theirs = PillowOnce(cases);
    if (theirs.size() != cases.size()) {
      std::puts("picture_bench: Pillow (python3-pil) did not answer");
      fs::remove_all(dir);
      return 2;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
      auto& [o, t] = sums[cases[i].kind];
      o.wall += ours[i].wall;
      o.cpu += ours[i].cpu;
      const bool reads = theirs[i].wall >= 0;
      if (reads) {
        t.wall += theirs[i].wall;
        t.cpu += theirs[i].cpu;
      }
      pillow_reads.try_emplace(cases[i].kind, true);
      pillow_reads[cases[i].kind] = pillow_reads[cases[i].kind] && reads;
    }
    for (const auto& [kind, sum] : sums) per_round[kind].push_back(sum);
  }
  std::printf("%-22s %5s %9s %9s %11s %11s\n", "class (files)", "", "TALPA ms", "Pillow ms",
              "wall min/med", "CPU min/med");
  double worst = 0;
  std::string worst_kind;
  for (const auto& [kind, list] : per_round) {
    std::vector<double> ow, tw, wall_ratio, cpu_ratio;
    for (const auto& [o, t] : list) {
      ow.push_back(o.wall);
      tw.push_back(t.wall);
      if (t.wall > 0) wall_ratio.push_back(o.wall / t.wall);
      if (t.cpu > 0) cpu_ratio.push_back(o.cpu / t.cpu);
    }
    const std::string label = kind + " (" + std::to_string(files[kind]) + ")";
    if (!pillow_reads[kind]) {
      std::printf("%-28s %9.3f %9s\n", label.c_str(), Min(ow) * 1e3, "cannot");
      continue;
    }
    const double median = std::max(Median(wall_ratio), Median(cpu_ratio));
    if (median > worst) {
      worst = median;
      worst_kind = kind;
    }
    std::printf("%-28s %9.3f %9.3f %5.2f/%5.2f %5.2f/%5.2f\n", label.c_str(), Min(ow) * 1e3,
                Min(tw) * 1e3, Min(wall_ratio), Median(wall_ratio), Min(cpu_ratio),
                Median(cpu_ratio));
  }
  std::puts(
      "(ms: the class's files summed, fastest round; ratios TALPA / Pillow per round, below 1 is "
      "faster)");
  // A class Pillow cannot read has no peer: it is listed, not judged.
  std::printf(
      "target: 3 pictures from Pillow and netpbm, every class <= 1.0 of Pillow (wall and CPU "
      "medians): worst %s %.2f: %s\n",
      worst_kind.c_str(), worst, worst <= 1.0 ? "met" : "missed");
  fs::remove_all(dir);
  return 0;
}
