// Showing a 640x480 256-colour PCX and GIF, and a screen of stroke text.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "platform/platform.h"
#include "program/session.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A picture with runs and detail, as a scanned or drawn picture has.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      px[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<uint8_t>(((x / 12) * 7 + (y / 9) * 13 + ((x * y) % 17 == 0 ? 5 : 0)) & 0xFF);
    }
  }
  return px;
}

std::string MakePcx(const std::vector<uint8_t>& px) {
  std::string out(128, '\0');
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  out[8] = static_cast<char>((kWidth - 1) & 0xFF);
  out[9] = static_cast<char>((kWidth - 1) >> 8);
  out[10] = static_cast<char>((kHeight - 1) & 0xFF);
  out[11] = static_cast<char>((kHeight - 1) >> 8);
  out[65] = 1;
  out[66] = static_cast<char>(kWidth & 0xFF);
  out[67] = static_cast<char>(kWidth >> 8);
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* row = px.data() + static_cast<std::size_t>(y) * kWidth;
    for (int i = 0; i < kWidth;) {
      int run = 1;
      while (i + run < kWidth && run < 63 && row[i + run] == row[i]) ++run;
      if (run > 1 || row[i] >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
      out.push_back(static_cast<char>(row[i]));
      i += run;
    }
  }
  out.push_back('\x0C');
  for (int i = 0; i < 256; ++i) out += {static_cast<char>(i), static_cast<char>(255 - i), '\x40'};
  return out;
}

int Append(GifFileType* gif, const GifByteType* data, int n) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
  return n;
}

std::string MakeGif(std::vector<uint8_t> px) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[i] = {static_cast<uint8_t>(i), 0x40, static_cast<uint8_t>(255 - i)};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
  for (int y = 0; y < kHeight; ++y)
    EGifPutLine(gif, px.data() + static_cast<std::size_t>(y) * kWidth, kWidth);
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return out;
}

struct BenchSession {
  BenchSession() : session(talpa::MakePlatform(Headless())) { talpa::GfxSetMode(session.gfx, 25); }
  static talpa::Options Headless() {
    talpa::Options o;
    o.headless = true;
    return o;
  }
  talpa::Session session;
};

std::string WriteTemp(const std::string& tag, const std::string& bytes) {
  const std::string path = "/tmp/talpa-bench-" + tag + "-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void BM_ShowPcx640x480(benchmark::State& state) {
  BenchSession b;
  const std::string path = WriteTemp("pcx", MakePcx(Picture()));
  for (auto _ : state) benchmark::DoNotOptimize(talpa::GfxShowPcx(b.session.gfx, path, 0));
  std::remove(path.c_str());
}
BENCHMARK(BM_ShowPcx640x480)->Unit(benchmark::kMillisecond);

void BM_ShowGif640x480(benchmark::State& state) {
  BenchSession b;
  const std::string path = WriteTemp("gif", MakeGif(Picture()));
  for (auto _ : state) benchmark::DoNotOptimize(talpa::GfxShowGif(b.session.gfx, path, 0));
  std::remove(path.c_str());
}
BENCHMARK(BM_ShowGif640x480)->Unit(benchmark::kMillisecond);

// 2 000 characters: 25 lines of 80 at 14 pixels, the whole screen.
void BM_StrokeTextScreen(benchmark::State& state) {
  BenchSession b;
  talpa::Gfx& g = b.session.gfx;
  talpa::GfxSetWorld(g, 0, talpa::GfxMaxX(g), talpa::GfxMaxY(g), 0);
  talpa::GfxSetSize(g, 14);
  talpa::GfxSetRatio(g, 0.5);
  talpa::GfxSetColor(g, 15);
  std::string line;
  for (int i = 0; i < 80; ++i) line.push_back(static_cast<char>(33 + (i * 7) % 94));
  for (auto _ : state) {
    for (int row = 0; row < 25; ++row) {
      talpa::GfxMoveTo(g, 320, 10 + row * 19);
      talpa::GfxStrokeText(g, line, 80, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_StrokeTextScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
