// Plays a script of 100 000 drawing commands (lines, boxes, filled boxes,
// points) headless; reports commands per second and the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/video_mode.h"
#include "platform/platform.h"
#include "program/session.h"
#include "script/play_screen.h"

namespace {

constexpr int kCommands = 100000;

// Puts one command on each CR LF line, taking the five forms in turn by i % 5. Nothing is random,
// so every run plays the same text: i = 100 gives x = 3700 % 600 = 100 and y = 2300 % 320 = 60,
// hence "L100 60 130 80".
std::string MakeScript() {
  std::string script;
  for (int i = 0; i < kCommands; ++i) {
    const int x = i * 37 % 600;
    const int y = i * 23 % 320;
    switch (i % 5) {
      case 0:
        script += "L" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 30) +
                  " " + std::to_string(y + 20);
        break;
      case 1:
        script += "RF" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 8) +
                  " " + std::to_string(y + 8);
        break;
      case 2:
        script += "R " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(x + 12) + " " + std::to_string(y + 10);
        break;
      case 3:
        // i grows by 5 from one of these to the next, so the numbers pass through all of 0 to 15:
        // 3, 8, 13, 2, 7 and so on.
        script += "O" + std::to_string(i % 16);
        break;
      default:
        script += "P" + std::to_string(x) + " " + std::to_string(y);
        break;
    }
    script += "\r\n";
  }
  return script;
}

long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_PlayDrawingScript(benchmark::State& state) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char dir[] = "/tmp/talpa-bench-script-XXXXXX";
  if (!::mkdtemp(dir)) {
    state.SkipWithError("no temp dir");
    return;
  }
  const std::string path = std::string(dir) + "/BENCH.SCR";
  {
    // The block frees the string before the session is made, but its bytes still count in the
    // reported peak, which is a high-water mark of the whole process.
    const std::string script = MakeScript();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(script.data(), 1, script.size(), f);
    std::fclose(f);
  }
  talpa::Options options;
  options.headless = true;
  auto session = std::make_unique<talpa::Session>(talpa::MakePlatform(options), options);
  talpa::Session& s = *session;
  talpa::SetVideoMode(s, 16);
  for (auto _ : state) {
    // Set before each play, so an iteration does not depend on what the last one left here.
    s.script.reader.ScreenName = path;
    talpa::PlayScreen(s, "");
  }
  // The library multiplies by the iterations and divides by the time: 50 ms per play would show as
  // 2 million.
  state.counters["commands_per_second"] = benchmark::Counter(
      static_cast<double>(kCommands), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_memory_KiB"] = static_cast<double>(PeakMemoryKiB());
  std::remove(path.c_str());
  ::rmdir(dir);
}
BENCHMARK(BM_PlayDrawingScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
