// The Live Text window over a 2 GB text file made here in /tmp (and removed
// afterwards): opening, End, and 10 000 Page Downs. Memory stays that of the
// 9000-byte window whatever the file's size; peak RSS is reported.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "display/video_mode.h"
#include "livetext/live_text_ops.h"
#include "livetext/livetext_state.h"
#include "platform/platform.h"
#include "program/session.h"
#include "script/text.h"

namespace {

// Below 2,147,483,647, so every offset in the file still fits a signed 32-bit number.
constexpr int64_t kFileBytes = 2'000'000'000;

// Builds a block of numbered lines just over 1 MiB and writes it about 1,900 times, so the line
// numbers start again with each block. The last write is cut to reach the exact size.
bool MakeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::string block;
  for (int i = 0; block.size() < (1u << 20); ++i) {
    block +=
        "Line " + std::to_string(i) + " of a long text that goes on and on, row after row.\r\n";
  }
  int64_t left = kFileBytes;
  bool ok = true;
  while (left > 0 && ok) {
    const auto n =
        static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(block.size())));
    ok = std::fwrite(block.data(), 1, n, f) == n;
    left -= static_cast<int64_t>(n);
  }
  // fclose comes first so that the file is closed even after a failed write, and a failed flush
  // counts as failure.
  return std::fclose(f) == 0 && ok;
}

// The peak belongs to the whole process and never falls, so each figure includes what earlier
// benchmarks used. Linux gives it in kilobytes.
double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<talpa::Session> NewSession() {
  talpa::Options o;
  o.headless = true;
  auto s = std::make_unique<talpa::Session>(talpa::MakePlatform(o), o);
  talpa::SetVideoMode(*s, 16);
  return s;
}

void Open(talpa::Session& s, const std::string& path) {
  talpa::LiveTextState& st = s.livetext;
  // A fresh state makes every call a full opening, with no position left from the run before.
  st = talpa::LiveTextState{};
  st.TextFile.Open(s.platform, path);
  st.X1 = 10;
  st.Y1 = 30;
  st.X2 = 630;
  st.Y2 = 330;
  st.Closed = false;
  talpa::MeasureLineHeight(s);
  // Needs the line height, so MeasureLineHeight runs before it. A height of 14 would give 300 / 14
  // = 21 whole rows.
  st.Rows = static_cast<int16_t>((st.Y2 - st.Y1) / s.drawing.FontLineHeight);
  talpa::LoadStart(s);
  talpa::DrawWindow(s, "");
}

}  // namespace

int main(int argc, char** argv) {
  // The process number keeps runs at the same time from sharing a file.
  const std::string path = "/tmp/talpa-livetext-bench-" + std::to_string(::getpid()) + ".txt";
  if (!MakeFile(path)) {
    std::fprintf(stderr, "livetext_bench: cannot write %s\n", path.c_str());
    // A failed write, on a full disk for instance, can leave a large partial file behind.
    std::remove(path.c_str());
    return 1;
  }
  auto session = NewSession();
  talpa::Session& s = *session;

  // The lambdas hold s and path by reference and run only in RunSpecifiedBenchmarks, so both must
  // live until then.
  benchmark::RegisterBenchmark("LiveText/Open", [&](benchmark::State& state) {
    for (auto _ : state) Open(s, path);
    state.counters["peak_rss_mb"] = PeakRssMb();
  });
  benchmark::RegisterBenchmark("LiveText/End", [&](benchmark::State& state) {
    // Opening stays outside the timed loop. From the second pass on, LoadEnd starts from a window
    // already at the end.
    Open(s, path);
    for (auto _ : state) {
      talpa::LoadEnd(s);
      talpa::DrawWindow(s, "");
    }
    state.counters["at_end"] = s.livetext.AtEnd ? 1 : 0;
    state.counters["peak_rss_mb"] = PeakRssMb();
  });
  benchmark::RegisterBenchmark("LiveText/PageDown",
                               [&](benchmark::State& state) {
                                 Open(s, path);
                                 // Taken after the opening, so the growth reported covers paging
                                 // alone; it is 0 if no earlier peak is passed.
                                 const double rss_before = PeakRssMb();
                                 for (auto _ : state) {
                                   // Each pass goes on from where the last one stopped, so the
                                   // fixed count of 10,000 also fixes how far the paging goes.
                                   talpa::PageDown(s);
                                   talpa::DrawWindow(s, "");
                                 }
                                 state.counters["file_offset_reached"] =
                                     static_cast<double>(s.livetext.BufStart + s.livetext.TopPos);
                                 state.counters["peak_rss_mb"] = PeakRssMb();
                                 state.counters["rss_growth_mb"] = PeakRssMb() - rss_before;
                               })
      ->Iterations(10000)
      ->Unit(benchmark::kMicrosecond);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The session goes first: on Linux a removed file keeps its disk space while a descriptor to it
  // is open.
  session.reset();
  std::remove(path.c_str());
  return 0;
}
