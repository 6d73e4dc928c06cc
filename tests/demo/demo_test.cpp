// The bundled presentation in demo/: it passes the check, exports one picture
// per screen, and its title screen draws something. Each case works on a copy
// of demo/, so that nothing (a resume file, a broken file) lands in the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "program/export_mode.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

// The entries of a screen list as the player reads them: lines ending at CR,
// LF skipped, empty lines taking no entry.
std::vector<std::string> ListEntries(const std::string& path) {
  std::vector<std::string> names;
  std::string line;
  for (const char c : ReadFile(path)) {
    if (c == '\r') {
      if (!line.empty()) names.push_back(line);
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  if (!line.empty()) names.push_back(line);
  return names;
}

TEST(Demo, HasAtLeastTwelveScreensAndTheGotoScreen) {
  const std::string demo = std::string(TALPA_SOURCE_DIR) + "/demo";
  EXPECT_GE(ListEntries(demo + "/talpa.cfg").size(), 12u);
  EXPECT_TRUE(fs::exists(demo + "/goto"));
  for (const char* asset : {"VALLEY.PCX", "SUNSET.GIF", "MEDIEVAL.GLY", "SUN.GLY", "GUIDE.TXT"}) {
    EXPECT_TRUE(fs::exists(demo + "/" + asset)) << asset;
  }
}

TEST(Demo, PassesTheCheckSilently) {
  const std::string dir = CopyOfDemo("demo-check");
  const RunResult run = RunTalpa({"--check", "talpa.cfg"}, dir);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The screens outside the list (the goto screen, the targets of hot spots
  // and jumps, the include) must be sound all the same.
  WriteFile(dir + "/extra.cfg", "goto\r\nSHAPES.SCR\r\nMUSIC.SCR\r\nJUMPED.SCR\r\nFOOTER.INC\r\n");
  const RunResult extra = RunTalpa({"--check", "extra.cfg"}, dir);
  EXPECT_EQ(extra.exit_code, 0) << extra.out;
  EXPECT_EQ(extra.out, "");
}

TEST(Demo, BrokenCopyIsReportedLineByLine) {
  const std::string dir = CopyOfDemo("demo-broken");
  fs::remove(dir + "/VALLEY.PCX");
  std::ofstream(dir + "/DRAW.SCR", std::ios::app) << "X1 2\r\n";
  const RunResult run = RunTalpa({"--check", "talpa.cfg"}, dir);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("DRAW.SCR"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("VALLEY.PCX"), std::string::npos) << run.out;
}

TEST(Demo, ExportWritesOnePicturePerScreenAndAnIndex) {
  const std::string dir = CopyOfDemo("demo-export");
  const std::string out = dir + "/../export";
  const RunResult run = RunTalpa({"--export", out, "talpa.cfg"}, dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> names = ListEntries(dir + "/talpa.cfg");
  const std::string index = ReadFile(out + "/index.html");
  std::set<std::string> pictures;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string file = ExportFileName(static_cast<int>(i) + 1, names[i]);
    const PngImage png = ReadPng(out + "/" + file);
    EXPECT_TRUE(png.ok) << file;
    EXPECT_NE(index.find(file), std::string::npos) << file;
    EXPECT_NE(index.find(names[i]), std::string::npos) << names[i];
    pictures.insert(file);
  }
  std::size_t png_files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".png") ++png_files;
  }
  EXPECT_EQ(png_files, names.size());
  EXPECT_EQ(pictures.size(), names.size());
  EXPECT_FALSE(fs::exists(dir + "/resume"));
}

TEST(Demo, TitleScreenIsNotBlank) {
  const std::string dir = CopyOfDemo("demo-title");
  const std::string png_path = dir + "/../title.png";
  const RunResult run = RunTalpa({"--headless", "--snapshot", png_path, "TITLE.SCR"}, dir);
  ASSERT_EQ(run.exit_code, 0);
  const PngImage png = ReadPng(png_path);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  // A blank frame has one colour; the title has its panel, the yellow
  // lettering and the text below, so many pixels stand out from black.
  std::set<uint8_t> colours(png.pixels.begin(), png.pixels.end());
  EXPECT_GE(colours.size(), 4u);
  std::size_t lit = 0;
  for (const uint8_t index : png.pixels) lit += index != 0 ? 1 : 0;
  EXPECT_GT(lit, png.pixels.size() / 4);
  // The lettering reached its full brightness: some pixel is bright yellow.
  bool yellow = false;
  for (uint32_t y = 150; y < 270 && !yellow; ++y) {
    for (uint32_t x = 100; x < 540 && !yellow; ++x) {
      const auto rgb = png.Rgb(static_cast<int>(x), static_cast<int>(y));
      yellow = rgb[0] > 200 && rgb[1] > 200 && rgb[2] < 100;
    }
  }
  EXPECT_TRUE(yellow);
}

TEST(Demo, ViewerReachesTheLastScreenWithTheMenuKeys) {
  const std::string dir = CopyOfDemo("demo-walk");
  // N through the list; the hot-spot menu waits for a spot: Leave (STOP).
  const std::string keys = DemoWalkKeys();
  const RunResult run = RunTalpa({"--headless", "--keys", keys}, dir);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadFile(dir + "/resume"), "17\r\n");
}

}  // namespace
}  // namespace talpa::test
