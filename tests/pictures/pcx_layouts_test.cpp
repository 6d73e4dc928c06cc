// Every PCX layout the player reads, written by this project's writer, by the
// tests' own encoder and, where they can, by netpbm and ImageMagick, played by
// the player and compared pixel for pixel with decoders that share no code
// with it (pcxtoppm, Pillow) or, for layouts none of them reads, with the
// picture that was written.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "pictures/independent_decode.h"
#include "pictures/picture_files.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

constexpr int kWidth = 150;  // rows of 19 to 150 bytes: padding, and runs over 63
constexpr int kHeight = 23;
constexpr int kLeft = 200;  // clear of the menu box at the top left
constexpr int kTop = 120;

struct Source {
  int colours = 0;
  std::vector<uint8_t> numbers;
  std::vector<Rgb> palette;
  std::vector<uint8_t> rgb;
};

Source MakeSource(int colours) {
  Source s;
  s.colours = colours;
  // Two colours are black and white: other readers ignore the header's
  // colours of a one-bit picture.
  for (int i = 0; i < colours; ++i) {
    if (colours == 2) {
      s.palette.push_back(i == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
      continue;
    }
    s.palette.push_back({static_cast<uint8_t>(i * 255 / std::max(1, colours - 1)),
                         static_cast<uint8_t>((i * 91 + 13) & 0xFF),
                         static_cast<uint8_t>((i * 173 + 7) & 0xFF)});
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Detail above, long runs below; every colour appears.
      const int v = y < kHeight / 2 ? (x * 7 + y * 3) % colours : (x / 9 + y) % colours;
      s.numbers.push_back(static_cast<uint8_t>(v));
      s.rgb.insert(s.rgb.end(), {s.palette[v].r, s.palette[v].g, s.palette[v].b});
    }
  }
  return s;
}

void WritePpm(const std::string& path, const Source& s) {
  std::ofstream f(path, std::ios::binary);
  f << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  f.write(reinterpret_cast<const char*>(s.rgb.data()), static_cast<std::streamsize>(s.rgb.size()));
}

bool WritePngRgb(const std::string& path, const Source& s) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, s.rgb.data(), 0, nullptr) != 0;
}

std::string BuiltPcx(const Source& s, int bits, int planes) {
  PcxPicture p;
  p.bits = bits;
  p.planes = planes;
  p.width = kWidth;
  p.height = kHeight;
  p.pixels = s.numbers;
  if (bits * planes <= 4) {
    p.header_palette = s.palette;
  } else {
    p.vga_palette = s.palette;
  }
  return MakePcx(p);
}

// What the 6-bit DAC shows of an 8-bit component.
uint8_t Shown(uint8_t v) {
  return static_cast<uint8_t>(((v >> 2) * 255 + 31) / 63);
}

struct Writer {
  const char* name;
  int bits, planes;                  // the layout it writes
  int colours;                       // in the source picture
  std::vector<std::string> command;  // empty: the tests' own encoder
  bool needs_netpbm = false;
};

// The snapshot of a screen showing PIC.PCX at (kLeft, kTop) in the VGA mode
// with enough colours.
PngImage Play(const std::string& dir, int colours) {
  WriteFile(dir + "/S.SCR", std::string(colours <= 16 ? "mode6" : "mode9") + "\r\nH PIC.PCX " +
                                std::to_string(kLeft) + " " + std::to_string(kTop) + "\r\n");
  const RunResult run = RunTalpa({"--headless", "--snapshot", dir + "/shot.png", "S.SCR"}, dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return ReadPng(dir + "/shot.png");
}

int Differences(const PngImage& shot, const Decoded& ref) {
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto got = shot.Rgb(kLeft + x, kTop + y);
      const uint8_t* want = ref.Rgb(x, y);
      for (int k = 0; k < 3; ++k) {
        if (got[k] != Shown(want[k])) {
          if (++wrong <= 3) {
            ADD_FAILURE() << "(" << x << ", " << y << ") component " << k << ": " << int(got[k])
                          << " where " << int(Shown(want[k])) << " was decoded";
          }
          break;
        }
      }
    }
  }
  return wrong;
}

TEST(PcxLayouts, EveryLayoutShowsAsIndependentDecodersReadIt) {
  const std::string tool = ToolPath("talpa-picture");
  const std::vector<std::pair<int, int>> layouts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2},
                                                    {2, 3}, {2, 4}, {4, 1}, {4, 2}, {8, 1}};
  std::vector<Writer> writers;
  for (const auto& [bits, planes] : layouts) {
    const int colours = 1 << (bits * planes);
    const std::string layout = std::to_string(bits) + "x" + std::to_string(planes);
    writers.push_back({"encoder of the tests", bits, planes, colours, {}});
    writers.push_back({"talpa-picture",
                       bits,
                       planes,
                       colours,
                       {tool, "to-pcx", "--layout", layout, "in.png", "PIC.PCX"}});
  }
  const std::string ppmtopcx = "/usr/bin/ppmtopcx";
  for (const auto& [colours, planes] :
       std::vector<std::pair<int, int>>{{2, 1}, {4, 2}, {8, 3}, {16, 4}}) {
    writers.push_back({"ppmtopcx", 1, planes, colours, {ppmtopcx, "in.ppm"}, true});
  }
  for (const auto& [colours, bits] : std::vector<std::pair<int, int>>{{2, 1}, {4, 2}, {16, 4}}) {
    writers.push_back(
        {"ppmtopcx -packed", bits, 1, colours, {ppmtopcx, "-packed", "in.ppm"}, true});
  }
  writers.push_back({"ppmtopcx -8bit", 8, 1, 16, {ppmtopcx, "-8bit", "in.ppm"}, true});
  writers.push_back({"ppmtopcx", 8, 1, 256, {ppmtopcx, "in.ppm"}, true});
  writers.push_back({"ImageMagick",
                     8,
                     1,
                     200,
                     {"/usr/bin/convert", "in.ppm", "-type", "palette", "PIC.PCX"},
                     true});

  const bool netpbm = HavePcxToPpm() && std::filesystem::exists(ppmtopcx);
  const bool pillow = HavePillow();
  int compared = 0;
  for (const Writer& w : writers) {
    SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(w.bits) + " bits x " +
                 std::to_string(w.planes) + " planes");
    if (w.needs_netpbm && !netpbm) continue;
    const std::string dir = MakeTempDir("pcx-layout");
    const Source src = MakeSource(w.colours);
    WritePpm(dir + "/in.ppm", src);
    ASSERT_TRUE(WritePngRgb(dir + "/in.png", src));
    if (w.command.empty()) {
      WriteFile(dir + "/PIC.PCX", BuiltPcx(src, w.bits, w.planes));
    } else {
      const RunResult r = RunCommand(w.command[0], {w.command.begin() + 1, w.command.end()}, dir);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      if (w.command[0] == ppmtopcx) WriteFile(dir + "/PIC.PCX", r.out);
    }
    const std::string file = ReadFile(dir + "/PIC.PCX");
    ASSERT_GE(file.size(), 128u);
    ASSERT_EQ(file[3], w.bits) << "the writer chose another layout";
    ASSERT_EQ(file[65], w.planes) << "the writer chose another layout";

    const PngImage shot = Play(dir, w.colours);
    ASSERT_TRUE(shot.ok);
    // netpbm reads one bit in 1 to 4 planes, and 1, 2, 4 or 8 bits in one.
    const bool netpbm_reads = (w.bits == 1 || w.planes == 1) && w.bits * w.planes <= 8;
    Decoded ref;
    if (netpbm && netpbm_reads) {
      ref = PcxToPpm(dir + "/PIC.PCX");
      ASSERT_TRUE(ref.ok) << ref.error;
    } else {
      ref.width = kWidth;
      ref.height = kHeight;
      ref.rgb = src.rgb;
    }
    EXPECT_EQ(Differences(shot, ref), 0);
    // Pillow reads one bit in 1, 2 or 4 planes and 8 bits in one, but takes
    // planes padded beyond their pixels for unpadded ones.
    const int line_bytes = static_cast<uint8_t>(file[66]) | static_cast<uint8_t>(file[67]) << 8;
    const bool padded = w.planes > 1 && line_bytes != (kWidth * w.bits + 7) / 8;
    const bool pillow_reads = ((w.bits == 1 && w.planes != 3) || w.bits == 8) && !padded;
    if (pillow && pillow_reads) {
      const Decoded pil = Pillow(dir + "/PIC.PCX");
      ASSERT_TRUE(pil.ok) << pil.error;
      EXPECT_EQ(Differences(shot, pil), 0) << "against Pillow";
    }
    ++compared;
  }
  EXPECT_GE(compared, 22);
}

TEST(PcxLayouts, TrueColourFromOtherWritersIsRefusedWithItsReason) {
  if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "no ImageMagick";
  const std::string dir = MakeTempDir("pcx-24");
  WritePpm(dir + "/in.ppm", MakeSource(256));
  const RunResult r = RunCommand("/usr/bin/convert", {"in.ppm", "PIC.PCX"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const RunResult info = RunCommand(ToolPath("talpa-picture"), {"info", "PIC.PCX"}, dir);
  EXPECT_EQ(info.exit_code, 1);
  EXPECT_NE(info.out.find("shown: no, 24-bit PCX cannot be shown (2, 4, 16 or 256 colours)"),
            std::string::npos)
      << info.out;
  // The player shows nothing and says nothing.
  const PngImage shot = Play(dir, 256);
  ASSERT_TRUE(shot.ok);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(shot.Index(kLeft + x, kTop + y), 0);
  }
}

}  // namespace
}  // namespace talpa::test
