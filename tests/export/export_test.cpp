// --export and --check through the binary: one PNG a screen and a page that
// a browser shows with every picture loaded; the check's findings line by line.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/export_mode.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Three screens in three modes, one with a loop and one with hot spots, so
// that nothing may wait for a viewer.
std::string MakePresentation() {
  const std::string dir = test::MakeTempDir("export");
  test::WriteFile(dir + "/show.cfg", "FIRST\r\nSECOND\r\nLAST ONE\r\n");
  test::WriteFile(dir + "/FIRST", "O14\rRF0 0 639 349\r");
  // The loop stands in this screen: an export that played it like a viewer would never come to the
  // third one.
  test::WriteFile(dir + "/SECOND", "mode6\rO4\rRF0 0 639 479\rl\r");
  // The box ends at 20,20, so the middle of this screen stays black, and the blank in its name
  // tries both the list reading and the file name.
  test::WriteFile(dir + "/LAST ONE", "j0 0 100 100 FIRST\rU\rO1\rRF10 10 20 20\r");
  return dir;
}

TEST(Export, OnePngPerScreenAndAnIndex) {
  const std::string dir = MakePresentation();
  const auto r = test::RunTalpa({"--export", "out", "show.cfg"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "") << "an export prints no banner";
  EXPECT_NE(r.err.find("export: 3/3"), std::string::npos) << "progress on stderr: " << r.err;
  const struct {
    const char* file;
    uint32_t width, height;
    std::array<uint8_t, 3> centre;
  } pages[] = {{"001-FIRST.png", 640, 350, {0xFF, 0xFF, 0x55}},
               {"002-SECOND.png", 640, 480, {0xAA, 0x00, 0x00}},
               {"003-LAST_ONE.png", 640, 480, {0, 0, 0}}};
  const std::string html = test::ReadFile(dir + "/out/index.html");
  for (const auto& p : pages) {
    const test::PngImage png = test::ReadPng(dir + "/out/" + p.file);
    ASSERT_TRUE(png.ok) << p.file;
    EXPECT_EQ(png.width, p.width) << p.file;
    EXPECT_EQ(png.height, p.height) << p.file;
    // One pixel stands for the whole screen: 320,175 in the page of 350 lines, 320,240 in the two
    // of 480 lines.
    EXPECT_EQ(png.Rgb(static_cast<int>(p.width / 2), static_cast<int>(p.height / 2)), p.centre)
        << p.file;
    EXPECT_NE(html.find(std::string("src=\"") + p.file + "\""), std::string::npos) << p.file;
  }
  // The first place of each name gives the order of the page. LAST ONE is looked for with its
  // blank, which 003-LAST_ONE.png does not hold.
  EXPECT_LT(html.find("FIRST"), html.find("SECOND"));
  EXPECT_LT(html.find("SECOND"), html.find("LAST ONE"));
  // 640 x 350 pixels are not 4 to 3 by themselves, so the page has to set the shape.
  EXPECT_NE(html.find("aspect-ratio: 4 / 3"), std::string::npos);
}

// The new list begins with a program. The script is made executable, so a missing marker means
// that it was not started, not that it could not be.
TEST(Export, StartsNoPrograms) {
  const std::string dir = MakePresentation();
  test::WriteFile(dir + "/show.cfg", "RUNME.EXE\r\nFIRST\r\n");
  const std::string marker = dir + "/ran";
  test::WriteFile(dir + "/runme", "#!/bin/sh\ntouch '" + marker + "'\n");
  ASSERT_EQ(::chmod((dir + "/runme").c_str(), 0755), 0);
  const auto r = test::RunTalpa({"--export", "out", "--exec-log", "exec.log", "show.cfg"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_NE(test::ReadFile(dir + "/exec.log").find("\t5"), std::string::npos);
}

TEST(Export, MissingListFailsClearly) {
  const std::string dir = test::MakeTempDir("export-missing");
  const auto r = test::RunTalpa({"--export", "out", "nothing.cfg"}, dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("nothing.cfg"), std::string::npos) << r.err;
}

// The number is padded to three digits, both kinds of slash and the blank become underscores while
// dots stay, and .png is added even after another extension. Without a separator left, each result
// is one file in the output folder.
TEST(Export, FileNamesStayPlain) {
  EXPECT_EQ(ExportFileName(1, "INTRO"), "001-INTRO.png");
  EXPECT_EQ(ExportFileName(12, "..\\UP/x y"), "012-.._UP_x_y.png");
  EXPECT_EQ(ExportFileName(132, "A.PCX"), "132-A.PCX.png");
}

// Gives the first of the two paths that may be executed, or an empty string, on which the browser
// test skips itself.
std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

// The page in a real browser: every picture loads, and the page is not blank.
TEST(Export, BrowserShowsEveryPicture) {
  const std::string chromium = Chromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  const std::string dir = MakePresentation();
  ASSERT_EQ(test::RunTalpa({"--export", "out", "show.cfg"}, dir).exit_code, 0);
  // A checker page beside the export counts the pictures of the index that loaded.
  test::WriteFile(dir + "/out/check.html",
                  "<!DOCTYPE html><html><body><iframe id=f src=\"index.html\"></iframe><script>\n"
                  "document.getElementById('f').onload = () => {\n"
                  "  const imgs = [...document.getElementById('f').contentDocument.images];\n"
                  "  const ok = imgs.filter(i => i.complete && i.naturalWidth > 0).length;\n"
                  "  document.body.insertAdjacentHTML('beforeend',\n"
                  "    '<p id=result>LOADED ' + ok + ' OF ' + imgs.length + '</p>');\n"
                  "};\n</script></body></html>\n");
  const std::string profile = test::MakeTempDir("chromium-profile");
  // Both browser runs share these flags. The checker reads the document inside its frame, which
  // Chromium refuses between file pages unless file access is allowed; the time budget lets
  // scripts finish before the output is taken.
  std::vector<std::string> flags = {"--headless",
                                    "--disable-gpu",
                                    "--no-first-run",
                                    "--disable-background-networking",
                                    "--disable-component-update",
                                    "--disable-sync",
                                    "--disable-quic",
                                    "--allow-file-access-from-files",
                                    "--user-data-dir=" + profile,
                                    "--virtual-time-budget=5000"};
  // Chromium does not start as root with its sandbox on.
  if (::geteuid() == 0) flags.push_back("--no-sandbox");
  std::vector<std::string> dump = flags;
  dump.push_back("--dump-dom");
  dump.push_back("file://" + dir + "/out/check.html");
  const auto r = test::RunCommand(chromium, dump, dir);
  // A broken picture has a natural width of 0: it counts in the total but not as loaded, so one
  // failure would give 2 OF 3.
  EXPECT_NE(r.out.find("LOADED 3 OF 3"), std::string::npos) << r.out << r.err;
  std::vector<std::string> shot = flags;
  // A tall window, because the screenshot covers the window and not the whole length of the page.
  shot.push_back("--window-size=1000,2600");
  shot.push_back("--screenshot=" + dir + "/page.png");
  shot.push_back("file://" + dir + "/out/index.html");
  test::RunCommand(chromium, shot, dir);
  const test::PngImage page = test::ReadPng(dir + "/page.png");
  ASSERT_TRUE(page.ok) << "no screenshot";
  // The first picture is the yellow screen: some pixel of the page shows it.
  bool yellow = false;
  // Three bytes a pixel; the bound on i + 2 keeps the reads inside the data. White differs in its
  // last byte, so an empty white page does not pass.
  for (std::size_t i = 0; i + 2 < page.rgb.size() && !yellow; i += 3) {
    yellow = page.rgb[i] == 0xFF && page.rgb[i + 1] == 0xFF && page.rgb[i + 2] == 0x55;
  }
  EXPECT_TRUE(yellow);
}

// The loop, the jump to FIRST and the blank in LAST ONE are all valid, so none of them may bring a
// finding or a failing status.
TEST(Check, CleanPresentationPrintsNothing) {
  const std::string dir = MakePresentation();
  const auto r = test::RunTalpa({"--check", "show.cfg"}, dir);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

// The script stands in place of a list. Its second line is text for ti: Screens must not be taken
// for a command, yet it counts, so the jump is at 3.
TEST(Check, OneScreenAsTheParameter) {
  const std::string dir = test::MakeTempDir("check-one");
  test::WriteFile(dir + "/goto", "ti320 100 DEFAULT\rScreens\rJ NOWHERE\r");
  const auto r = test::RunTalpa({"--check", "goto"}, dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "goto:3: NOWHERE: screen not found\n");  // where it is named
}

TEST(Check, ReportsWhatWouldSilentlyFail) {
  const std::string dir = test::MakeTempDir("check");
  std::string cfg = "MAIN\r\nMISSING\r\nlogo.pcx\r\n";
  // 131 more entries after the first three make the 134 that the check reports.
  for (int i = 0; i < 131; ++i) cfg += "MAIN\r\n";
  test::WriteFile(dir + "/list.cfg", cfg);
  std::string main =
      "X10 10\r"     // not a command
      "Hnpic.pcx\r"  // picture missing
      "H NOPIC.GIF 10 20\r"
      "ti10 10 NOFONT\rhello\r"
      "ti10 10 TOOLONGNAME\rhello\r"
      "I INC\r"   // include missing
      "J GONE\r"  // jump target missing
      "j0 0 10 10 ALSOGONE\r"
      "tv0 0 100 100 DEFAULT\r0 NOTEXT.TXT\r"
      "; a comment is fine\r";
  main += std::string(120, 'P') + "\r";
  // With the ALSOGONE spot above, these make 31.
  for (int i = 0; i < 30; ++i) main += "j0 0 1 1 MAIN\r";
  test::WriteFile(dir + "/MAIN", main);
  // A real (1 x 1) picture, found under another case.
  std::string logo(128, '\0');
  // PCX header fields: the window corners stay 0, which means one pixel each way, at 8 bits, one
  // plane and one byte a line. The byte added after the header is that pixel.
  logo[0] = 10, logo[1] = 5, logo[2] = 1, logo[3] = 8, logo[65] = 1, logo[66] = 1;
  test::WriteFile(dir + "/LOGO.PCX", logo + '\0');
  const auto r = test::RunTalpa({"--check", "list.cfg"}, dir);
  EXPECT_EQ(r.exit_code, 1);
  for (const char* expected :
       {"MAIN:1: unknown command letter 'X'", "MAIN:2: picture pic.pcx not found",
        "MAIN:3: picture NOPIC.GIF not found", "MAIN:4: font NOFONT.GLY not found",
        "MAIN:6: font name TOOLONGNAME is longer than 8 characters",
        "MAIN:8: included script INC not found", "GONE: screen not found",
        "ALSOGONE: screen not found", "MAIN:11: Live Text file NOTEXT.TXT not found",
        "MAIN:14: line of 120 characters cut at 100", "MAIN: 31 hot spots",
        "MISSING: screen not found", "list.cfg: 134 entries"}) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("logo.pcx"), std::string::npos) << "found case-insensitively:\n" << r.out;
  // The word stands only in the line that begins with a semicolon, so finding it would mean that
  // line was reported.
  EXPECT_EQ(r.out.find("comment"), std::string::npos);
}

}  // namespace
}  // namespace talpa
