// The whole program from the outside: start-up per adapter, the exit banner
// and snapshot, and the rules by which the first parameter is a screen list
// or a single screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MakeTempDir;
using test::RunTalpa;
using test::WriteFile;

constexpr const char* kBanner1 = "TALPA 0.1.0 - presentation player\n";
constexpr const char* kBanner2 = "Copyright (c) 2026 The TALPA developers\n";

using test::ReadPng;

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

struct AdapterCase {
  const char* adapter;
  int width, height;  // 0: no snapshot
};

const AdapterCase kAdapters[] = {
    {"svga", 640, 350}, {"vga", 640, 350},  {"ega", 640, 350},
    {"cga", 640, 200},  {"herc", 720, 348}, {"mono", 0, 0},
};

TEST(Startup, EachAdapterOpensItsBestModeAndEndsWithTheBanner) {
  for (const AdapterCase& c : kAdapters) {
    SCOPED_TRACE(c.adapter);
    const std::string dir = MakeTempDir("adapter");
    const auto r =
        RunTalpa({"--headless", "--adapter", c.adapter, "--snapshot", "out.png", "FOO"}, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(kBanner1) + kBanner2);
    if (c.width == 0) {
      EXPECT_FALSE(Exists(dir + "/out.png"));
      continue;
    }
    const test::PngImage png = ReadPng(dir + "/out.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.color_type, 3);
    EXPECT_EQ(png.width, static_cast<uint32_t>(c.width));
    EXPECT_EQ(png.height, static_cast<uint32_t>(c.height));
  }
}

TEST(Startup, NoParameterPlaysTheDefaultListAndEnds) {
  const std::string dir = MakeTempDir("nolist");
  const auto r = RunTalpa({"--headless"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner1) + kBanner2);
}

TEST(Startup, SnapshotHoldsTheLastGraphicsFrame) {
  const std::string dir = MakeTempDir("frame");
  WriteFile(dir + "/BOX", "RF100 100 200 200\r");
  const auto r = RunTalpa({"--headless", "--snapshot", "out.png", "BOX"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  const test::PngImage png = ReadPng(dir + "/out.png");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.Rgb(150, 150), (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(png.Rgb(50, 50), (std::array<uint8_t, 3>{0, 0, 0}));
}

// A screen file that fills the screen in white when it is played as a
// script; as a screen list it names a screen that does not exist.
constexpr const char* kFillScript = "RF0 0 639 349\r";

struct ParamCase {
  const char* name;
  const char* file;   // written in the working directory
  const char* param;  // the first parameter as typed
  bool single_screen;
};

// The test for ".CFG" looks at the first 80 characters only: 76 + ".CFG"
// still holds it, 77 + ".CFG" is cut to ".CF" and names a single screen
// (whose name keeps 60 characters).
const std::string kList80 = std::string(76, 'L') + ".CFG";
const std::string kScreen81 = std::string(77, 'L') + ".CFG";
const std::string kScreen81File = kScreen81.substr(0, 60);

const ParamCase kParams[] = {
    {"lower_cfg_is_list", "demo.cfg", "demo.cfg", false},
    {"upper_cfg_is_list", "demo.cfg", "DEMO.CFG", false},
    {"mixed_case_cfg_is_list", "Show.Cfg", "Show.Cfg", false},
    {"cfg_inside_name_is_list", "A.CFGX", "A.CFGX", false},
    {"cfg_at_first_character_is_screen", ".CFG", ".CFG", true},
    {"cfg_in_directory_is_list", "x.cfg.d", "x.cfg.d", false},
    {"plain_name_is_screen", "SCREEN1", "SCREEN1", true},
    {"cfg_without_dot_is_screen", "ACFG", "ACFG", true},
    {"cfg_within_80_characters_is_list", kList80.c_str(), kList80.c_str(), false},
    {"cfg_cut_at_80_characters_is_screen", kScreen81File.c_str(), kScreen81.c_str(), true},
};

class ParamTest : public testing::TestWithParam<ParamCase> {};

TEST_P(ParamTest, FirstParameterDecidesListOrScreen) {
  const ParamCase& c = GetParam();
  const std::string dir = MakeTempDir("param");
  WriteFile(dir + "/" + c.file, kFillScript);
  const auto r = RunTalpa({"--headless", "--snapshot", "out.png", c.param}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner1) + kBanner2);
  const test::PngImage png = ReadPng(dir + "/out.png");
  ASSERT_TRUE(png.ok);
  const bool filled = png.Rgb(600, 340) == std::array<uint8_t, 3>{255, 255, 255};
  EXPECT_EQ(filled, c.single_screen);
}

INSTANTIATE_TEST_SUITE_P(Params, ParamTest, testing::ValuesIn(kParams),
                         [](const auto& info) { return std::string(info.param.name); });

// The list file is opened by the name as typed, not by its upper-cased copy.
TEST(Startup, ListNameKeepsItsCase) {
  const std::string dir = MakeTempDir("case");
  WriteFile(dir + "/Show.cfg", "FILL\r\n");
  WriteFile(dir + "/SHOW.CFG", "NOFILL\r\n");
  WriteFile(dir + "/FILL", kFillScript);
  WriteFile(dir + "/NOFILL", "");
  const auto r = RunTalpa({"--headless", "--snapshot", "out.png", "Show.cfg"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  const test::PngImage png = ReadPng(dir + "/out.png");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.Rgb(600, 340), (std::array<uint8_t, 3>{255, 255, 255}));
}

// The final wait of a single screen: with it, the scripted <snap> is taken at
// its first poll; without it the run ends before any poll.
struct WaitCase {
  const char* name;
  std::string param;
  std::string script;
  bool waits;
};

const std::string k60(60, 'S');

const WaitCase kWaits[] = {
    {"missing_screen_waits", "NOSUCH", "", true},
    {"plain_screen_waits", "SCR", "RF0 0 9 9\r", true},
    {"sixty_characters_wait", k60, "RF0 0 9 9\r", true},
    {"sixty_one_characters_no_wait", k60 + "X", "RF0 0 9 9\r", false},
    {"u_command_no_wait", "SCR", "u\r", false},
    {"jump_elsewhere_no_wait", "SCR", "J OTHER\r", false},
    {"jump_to_stop_no_wait", "SCR", "J SCR\rJ STOP\r", false},
};

class FinalWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(FinalWaitTest, WaitsOnlyWhenTheScreenNameStayed) {
  const WaitCase& c = GetParam();
  const std::string dir = MakeTempDir("wait");
  // A 61-character parameter is cut to 60 for the screen name: that file plays.
  WriteFile(dir + "/" + c.param.substr(0, 60), c.script);
  const auto r = RunTalpa({"--headless", "--keys", "<snap seen.png>", c.param}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner1) + kBanner2);
  EXPECT_EQ(Exists(dir + "/seen.png"), c.waits);
}

INSTANTIATE_TEST_SUITE_P(Waits, FinalWaitTest, testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, FinalWaitEndsAtAKey) {
  const std::string dir = MakeTempDir("key");
  WriteFile(dir + "/SCR", "RF0 0 9 9\r");
  // The key ends the wait long before --linger would.
  const auto r = RunTalpa({"--headless", "--linger", "100000", "--keys", "x", "SCR"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner1) + kBanner2);
}

TEST(Startup, OptionErrorsEndBeforeAnyMode) {
  const std::string dir = MakeTempDir("opt");
  const auto r = RunTalpa({"--headless", "--adapter", "nosuch", "--snapshot", "o.png", "X"}, dir);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(Exists(dir + "/o.png"));
}

}  // namespace
}  // namespace talpa
