// The export page is titled by the presentation, not by its list file, and
// pictures each Live Text window as it opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

TEST(ExportTitle, NamedByThePresentation) {
  const std::string parent = MakeTempDir("exporttitle");
  const std::string dir = parent + "/Sales Tour";
  std::filesystem::create_directories(dir);
  WriteFile(dir + "/ONE.SCR", "O0\r");
  WriteFile(dir + "/talpa.cfg", "ONE.SCR\r\n");
  WriteFile(dir + "/spring.cfg", "ONE.SCR\r\n");
  const struct {
    std::vector<std::string> params;
    std::string cwd;
    std::string title;
  } cases[] = {
      {{}, dir, "Sales Tour"},
      {{"spring.cfg"}, dir, "spring"},
      // Typed from elsewhere: the folder, its default list, another list.
      {{"Sales Tour"}, parent, "Sales Tour"},
      {{"Sales Tour/"}, parent, "Sales Tour"},
      {{"Sales Tour/talpa.cfg"}, parent, "Sales Tour"},
      {{"./Sales Tour/TALPA.CFG"}, parent, "Sales Tour"},
      {{"Sales Tour/spring.cfg"}, parent, "spring"},
      {{dir + "/talpa.cfg"}, "/", "Sales Tour"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--export", parent + "/out"};
    args.insert(args.end(), c.params.begin(), c.params.end());
    const RunResult r = RunTalpa(args, c.cwd);
    const std::string shown = c.params.empty() ? "(none)" : c.params[0];
    EXPECT_EQ(r.exit_code, 0) << shown << ": " << r.err;
    const std::string page = ReadFile(parent + "/out/index.html");
    EXPECT_NE(page.find("<title>" + c.title + "</title>"), std::string::npos) << shown;
    EXPECT_NE(page.find("<h1>" + c.title + "</h1>"), std::string::npos) << shown;
    std::filesystem::remove_all(parent + "/out");
  }
  std::filesystem::remove_all(parent);
}

// A window onto numbered lines under a heading; `mode` is the viewer's mode
// byte (0: waits for keys, 3: scrolls by itself, 10: with key hints).
std::string LiveScreen(int mode) {
  return "O1\rRF0 0 639 349\rO15\rtv20 20 600 300 DEFAULT\r" + std::to_string(mode) +
         " LINES.TXT\r";
}

TEST(ExportLiveText, EachWindowAtItsOpeningPage) {
  const std::string dir = MakeTempDir("exportlive");
  std::string text = "HEADING\r\n";
  for (int i = 1; i <= 80; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteFile(dir + "/LINES.TXT", text);
  // The window as a viewer first sees it, taken while the viewer waits.
  WriteFile(dir + "/OPEN.SCR", LiveScreen(0));
  const RunResult opened = RunTalpa(
      {"--headless", "--keys", "<snap open.png><Esc>", "--snapshot", "end.png", "OPEN.SCR"}, dir);
  ASSERT_EQ(opened.exit_code, 0) << opened.err;
  const PngImage want = ReadPng(dir + "/open.png");
  ASSERT_TRUE(want.ok);
  // One line down is a different picture: the comparison below can tell.
  RunTalpa({"--headless", "--keys", "<Down><snap down.png><Esc>", "OPEN.SCR"}, dir);
  ASSERT_TRUE(ReadPng(dir + "/down.png").ok);
  ASSERT_NE(ReadFile(dir + "/down.png"), ReadFile(dir + "/open.png"));

  WriteFile(dir + "/AUTO.SCR", LiveScreen(3));
  WriteFile(dir + "/HINTS.SCR", LiveScreen(10));
  WriteFile(dir + "/show.cfg", "OPEN.SCR\r\nAUTO.SCR\r\nHINTS.SCR\r\n");
  const RunResult r = RunTalpa({"--export", "out", "show.cfg"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* page : {"001-OPEN.SCR.png", "002-AUTO.SCR.png", "003-HINTS.SCR.png"}) {
    const PngImage got = ReadPng(dir + "/out/" + page);
    ASSERT_TRUE(got.ok) << page;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int differ = 0;
    // The window's rows; the status line below may hold the key hint.
    for (int y = 0; y < 330; ++y)
      for (int x = 0; x < 640; ++x) differ += got.Rgb(x, y) != want.Rgb(x, y);
    EXPECT_EQ(differ, 0) << page << ": not the opening page";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test
