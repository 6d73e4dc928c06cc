// Showing pictures against Pillow's decoder (Debian's python3-pil) on the same
// files in the same run: every PCX layout the player reads and GIF, real-sized
// (640 x 480, 640 x 350, 320 x 200), with a photo, a drawing and fine detail
// each, plus the demo's pictures. Rounds interleave the two; each figure is
// the fastest of REPEAT decodes, and the ratio per kind is TALPA / Pillow on
// the sum of its files (min over rounds, and the median round).
//   picture_bench [ROUNDS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/picture_show.h"
#include "lib/colour_reduction.h"
#include "lib/gif_writer.h"
#include "lib/pcx_codec.h"
#include "lib/tool_io.h"
#include "platform/platform.h"
#include "program/session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using talpa::tools::IndexedImage;
using talpa::tools::RgbImage;

constexpr int kRepeat = 5;

RgbImage Blank(int w, int h) {
  RgbImage img;
  img.width = w;
  img.height = h;
  img.rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
  return img;
}

void Put(RgbImage& img, int x, int y, int r, int g, int b) {
  uint8_t* p = &img.rgb[(static_cast<std::size_t>(y) * img.width + x) * 3];
  p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
  p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
  p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

// Sky, hills and grain: what a scanned photo becomes.
RgbImage Photo(int w, int h) {
  RgbImage img = Blank(w, h);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int grain = static_cast<int>((seed >> 16) % 17) - 8;
      const double fx = x / double(w), fy = y / double(h);
      const double hill = 0.55 + 0.12 * std::sin(fx * 9) + 0.05 * std::sin(fx * 31);
      if (fy < hill) {
        Put(img, x, y, int(90 + 120 * fy) + grain, int(140 + 80 * fy) + grain, 235 + grain);
      } else {
        Put(img, x, y, int(40 + 60 * std::sin(fx * 40 + fy * 7)) + grain,
            int(110 + 70 * (fy - hill)) + grain, 40 + grain);
      }
    }
  }
  return img;
}

// Flat shapes, as a drawn title or chart: long runs.
RgbImage Drawing(int w, int h) {
  RgbImage img = Blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int band = (x / 80 + y / 60) % 5;
      const bool disc = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < h * h / 9;
      const int palette[5][3] = {
          {0, 0, 170}, {255, 255, 85}, {170, 0, 0}, {85, 255, 255}, {0, 170, 0}};
      const int* c = disc ? palette[(band + 2) % 5] : palette[band];
      Put(img, x, y, c[0], c[1], c[2]);
    }
  }
  return img;
}

// Fine detail that defeats run-length coding: a dithered texture.
RgbImage Detail(int w, int h) {
  RgbImage img = Blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int v = (x * x + y * 3 + (x ^ y)) & 0xFF;
      Put(img, x, y, v, (v * 3 + y) & 0xFF, (255 - v + x) & 0xFF);
    }
  }
  return img;
}

struct Kind {
  std::string name;  // what the table prints
  talpa::tools::PcxLayout layout;
  bool gif = false;
};

IndexedImage Reduce(const RgbImage& img, int colours) {
  IndexedImage out;
  std::string error;
  if (colours == 16) return talpa::tools::MapToPalette(img, talpa::tools::EgaPalette(), true);
  if (!talpa::tools::Quantize(img, colours, true, out, error))
    std::fprintf(stderr, "%s\n", error.c_str());
  out.palette.resize(static_cast<std::size_t>(colours));
  return out;
}

struct Case {
  std::string kind;
  std::string path;
  int mode = 25;
};

int ModeFor(int colours, int height) {
  if (colours > 16) return 25;
  return height <= 350 ? 16 : 18;
}

std::vector<Case> MakeFiles(const fs::path& dir) {
  const std::vector<Kind> kinds = {
      {"PCX 1 bit x 1 plane (2 colours)", {1, 1}}, {"PCX 1 bit x 2 planes (4)", {1, 2}},
      {"PCX 1 bit x 3 planes (8)", {1, 3}},        {"PCX 1 bit x 4 planes (16)", {1, 4}},
      {"PCX 2 bits x 1 plane (4)", {2, 1}},        {"PCX 4 bits x 1 plane (16)", {4, 1}},
      {"PCX 8 bits x 1 plane (256)", {8, 1}},      {"GIF 16 colours", {1, 4}, true},
      {"GIF 256 colours", {8, 1}, true},
  };
  const std::vector<std::pair<int, int>> sizes = {{640, 480}, {640, 350}, {320, 200}};
  std::vector<Case> cases;
  int n = 0;
  for (const auto& [w, h] : sizes) {
    const RgbImage contents[] = {Photo(w, h), Drawing(w, h), Detail(w, h)};
    for (const Kind& k : kinds) {
      for (const RgbImage& c : contents) {
        const int colours = k.layout.Colours();
        const IndexedImage img = Reduce(c, colours);
        const std::string path =
            (dir / ("P" + std::to_string(n++) + (k.gif ? ".GIF" : ".PCX"))).string();
        std::string error;
        if (k.gif) {
          talpa::tools::WriteGif(img, path, error);
        } else {
          talpa::tools::WriteBytes(path, talpa::tools::EncodePcx(img, k.layout));
        }
        cases.push_back({k.name, path, ModeFor(colours, h)});
      }
    }
  }
  for (const char* demo : {"VALLEY.PCX", "SUNSET.GIF"}) {
    const fs::path p = fs::path(TALPA_SOURCE_DIR) / "demo" / demo;
    if (fs::exists(p)) cases.push_back({std::string("demo ") + demo, p.string(), 16});
  }
  return cases;
}

double OursOnce(talpa::Session& s, const Case& c) {
  double best = 1e9;
  for (int i = 0; i < kRepeat; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    if (c.path.ends_with(".GIF")) {
      talpa::GfxShowGif(s.gfx, c.path, 0);
    } else {
      talpa::GfxShowPcx(s.gfx, c.path, 0);
    }
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Pillow's fastest decode of each file (negative when it cannot read it).
std::vector<double> PillowOnce(const std::vector<Case>& cases) {
  std::vector<std::string> args{"/usr/bin/python3",
                                std::string(TALPA_SOURCE_DIR) + "/bench/pillow_time.py",
                                std::to_string(kRepeat)};
  for (const Case& c : cases) args.push_back(c.path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return {};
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
  if (rc == 0) ::waitpid(pid, nullptr, 0);
  std::vector<double> times;
  std::istringstream in(out);
  std::string t, path;
  while (in >> t >> path) times.push_back(t == "-" ? -1 : std::stod(t));
  return times;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (!fs::exists("/usr/bin/python3")) {
    std::puts("picture_bench: /usr/bin/python3 with python3-pil is needed for the comparison");
    return 2;
  }
  char tmpl[] = "/tmp/talpa-picture-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) return 2;
  const fs::path dir = tmpl;
  const std::vector<Case> cases = MakeFiles(dir);
  talpa::Options options;
  options.headless = true;
  talpa::Session s(talpa::MakePlatform(options), options);

  // Per kind: each round's sums, ours and Pillow's.
  std::map<std::string, std::vector<std::pair<double, double>>> per_round;
  std::map<std::string, bool> pillow_reads;
  for (int r = 0; r < rounds; ++r) {
    std::map<std::string, std::pair<double, double>> sums;
    std::vector<double> ours(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (talpa::GfxGetMode(s.gfx) != cases[i].mode) talpa::GfxSetMode(s.gfx, cases[i].mode);
      ours[i] = OursOnce(s, cases[i]);
    }
    const std::vector<double> theirs = PillowOnce(cases);
    if (theirs.size() != cases.size()) {
      std::puts("picture_bench: Pillow (python3-pil) did not answer");
      fs::remove_all(dir);
      return 2;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
      auto& sum = sums[cases[i].kind];
      sum.first += ours[i];
      if (theirs[i] >= 0) sum.second += theirs[i];
      pillow_reads[cases[i].kind] = theirs[i] >= 0;
    }
    for (const auto& [kind, sum] : sums) per_round[kind].push_back(sum);
  }
  std::printf("%-34s %10s %10s %8s %8s\n", "picture kind (files)", "TALPA ms", "Pillow ms", "min",
              "median");
  for (const auto& [kind, list] : per_round) {
    std::vector<double> ours, theirs, ratios;
    for (const auto& [o, t] : list) {
      ours.push_back(o);
      theirs.push_back(t);
      if (t > 0) ratios.push_back(o / t);
    }
    const double o = *std::min_element(ours.begin(), ours.end());
    if (!pillow_reads[kind]) {
      std::printf("%-34s %10.3f %10s %8s %8s\n", kind.c_str(), o * 1e3, "cannot", "-", "-");
      continue;
    }
    const double t = *std::min_element(theirs.begin(), theirs.end());
    std::printf("%-34s %10.3f %10.3f %8.2f %8.2f\n", kind.c_str(), o * 1e3, t * 1e3, o / t,
                Median(ratios));
  }
  std::puts(
      "(ms: the kind's files summed, fastest round; ratios TALPA / Pillow, below 1 is faster)");
  fs::remove_all(dir);
  return 0;
}
