// A GLY text that switches colours inside its line (byte 127) leaves the
// kit's colour as the script's: what the next command draws is in O's colour.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gly_file.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

TEST(FontColour, TheNextDrawingIsInTheScriptsColourAfterEveryTextCommand) {
  const std::string dir = MakeTempDir("font_colour");
  WriteFile(dir + "/TST.GLY", TestFont());
  struct Case {
    const char* what;
    std::string text_command;
  };
  const std::string switching =
      "A\x7f\x04"
      "B";
  const Case cases[] = {
      {"tl", "tl10 100 TST\r\n" + switching + "\r\n"},
      {"ti", "ti100 100 TST\r\n" + switching + "\r\n"},
      {"te", "te10 100 TST\r\n" + switching + "\r\n~\r\n"},
      {"an unknown font", "tl10 100 NONE\r\nA\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile(dir + "/T.SCR", "mode4\r\nO2\r\n" + c.text_command + "RF300 200 310 210\r\n");
    const std::string png = dir + "/t.png";
    std::filesystem::remove(png);
    const RunResult r = RunTalpa({"--headless", "--snapshot", png, "T.SCR"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const PngImage image = ReadPng(png);
    EXPECT_EQ(image.Index(305, 205), 2) << c.what;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test
