// --check on a presentation with one mistake of each kind: the whole report,
// line by line; and --start through the binary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

// Builds throwaway presentation folders, runs talpa in them and compares the exit status, the
// printed report and the PNG pages. MakeFlawedPresentation serves both the full report and the
// --start check, so a change to its files shifts what both expect. DemoWithUnixLineEnds makes a
// twin of the demo whose exported pages must equal the demo's byte for byte. Lines cuts a report
// into entries, so that their order is compared as well.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Written with Unix line ends, as an author's editor saves them.
std::string MakeFlawedPresentation() {
  const std::string dir = MakeTempDir("check-kinds");
  // The order counts: BIG.SCR has to stay the fourth entry, because StartChecksFromThatScreen asks
  // for it by that number.
  WriteFile(dir + "/talpa.cfg", "MAIN.SCR\nGONE.SCR\nSETUP.EXE\nBIG.SCR\n");
  WriteFile(dir + "/MAIN.SCR",
            "mode4\n"                                    // 1: fine
            "C100 100\n"                                 // 2: a number missing
            "RF10 10\n"                                  // 3: two missing
            "O99\n"                                      // 4: colour beyond 15
            "fB24 18 0 320 20 Hi\n"                      // 5: "Hi" read as the colour
            "mode 9\n"                                   // 6: the blank
            "O200\n"                                     // 7: code 0 gave 640x200 with 16 colours
            "mode12\n"                                   // 8: no such code
            "j0 0 10 10 HOT.SCR\n"                       // 9: hot spot to a screen with a mistake
            "J AWAY.SCR\n"                               // 10: jump to a missing screen
            "s TOOL.EXE\n"                               // 11: a DOS program
            "h SCRIPT.SH\n");                            // 12: runs here: nothing to say
  // HOT.SCR is not in talpa.cfg; the hot spot in MAIN.SCR leads to it, so its findings show that
  // the check follows links.
  WriteFile(dir + "/HOT.SCR", "mode9\nO300\nL1 2 3\n");  // the mode is not known here
  WriteFile(dir + "/BIG.SCR", "mode9\nmode6\n");
  WriteFile(dir + "/SETUP.EXE", "MZ\x90\x00 a DOS program");
  WriteFile(dir + "/TOOL.EXE", "MZ\x90\x00");
  WriteFile(dir + "/SCRIPT.SH", "#!/bin/sh\ntrue\n");
  // The script needs its execute bit to be started directly; the expected report has no entry for
  // MAIN.SCR:12.
  chmod((dir + "/SCRIPT.SH").c_str(), 0755);
  return dir;
}

TEST(CheckReport, OneMistakeOfEachKind) {
  const std::string dir = MakeFlawedPresentation();
  // Without an emulator the DOS programs cannot run: a finding each.
  const auto r = RunTalpa({"--check", "--adapter", "ega", "--dos-emulator", "none"}, dir);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> expected = {
      "MAIN.SCR:2: C needs 3 numbers (x y r), the line has 2",
      "MAIN.SCR:3: RF needs 4 numbers (x1 y1 x2 y2), the line has 2",
      "MAIN.SCR:4: O: colour 99 is outside 0 to 15 (the screen has 16 colours or fewer)",
      "MAIN.SCR:5: fB: \"Hi\" is not a number for c (it reads as 0)",
      "MAIN.SCR:6: \"mode 9\": the blank before the number makes the code 0; write mode9",
      "MAIN.SCR:7: O: colour 200 is outside 0 to 15 (the screen has 16 colours or fewer)",
      "MAIN.SCR:8: mode12: no mode has code 12 (the mode stays)",
      "MAIN.SCR:11: hint: starts TOOL.EXE, a DOS program: not started: no DOS emulator was "
      "found (DOS error 11)",
      "MAIN.SCR:11: TOOL.EXE: a DOS program, which cannot run here (DOS error 11)",
      "talpa.cfg:2: GONE.SCR: screen not found",
      "talpa.cfg:3: hint: starts SETUP.EXE, a DOS program: not started: no DOS emulator was "
      "found (DOS error 11)",
      "talpa.cfg:3: SETUP.EXE: a DOS program, which cannot run here (DOS error 11)",
      "BIG.SCR:1: mode9 (640x480, 256 colours) is not on the ega adapter: the mode stays",
      "BIG.SCR:2: mode6 (640x480, 16 colours) is not on the ega adapter: it falls back to 640x350, "
      "16 colours",
      "HOT.SCR:1: mode9 (640x480, 256 colours) is not on the ega adapter: the mode stays",
      "HOT.SCR:2: O: colour 300 is outside 0 to 255",
      "HOT.SCR:3: L needs 4 numbers (x1 y1 x2 y2), the line has 3",
      "MAIN.SCR:10: AWAY.SCR: screen not found",
  };
  EXPECT_EQ(Lines(r.out), expected) << r.out;
}

// The demo with every CR LF turned into LF, as a Unix editor would save it.
std::string DemoWithUnixLineEnds() {
  namespace fs = std::filesystem;
  const std::string dir = MakeTempDir("demo-lf");
  fs::copy(std::string(TALPA_SOURCE_DIR) + "/demo", dir, fs::copy_options::recursive);
  // This iterator does not descend, so files in subfolders are copied but keep their line ends.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    const std::string name = entry.path().filename().string();
    // Anything but the text files stays as copied, since dropping a byte from binary data would
    // change it. The extensions are compared with their case.
    if (ext != ".SCR" && ext != ".INC" && name != "talpa.cfg" && name != "goto") continue;
    std::string bytes = ReadFile(entry.path().string());
    std::string lf;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Just the CR of a CR LF pair goes; a lone CR stays, also at the very end. "A\r\nB\r"
      // becomes "A\nB\r".
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      lf.push_back(bytes[i]);
    }
    WriteFile(entry.path().string(), lf);
  }
  return dir;
}

TEST(CheckReport, TheDemoAndItsUnixTwinAreCleanAndPlayAlike) {
  const std::string demo = std::string(TALPA_SOURCE_DIR) + "/demo";
  const std::string twin = DemoWithUnixLineEnds();
  // Guards the premise: if the demo had Unix line ends already, the twin would be identical and
  // the comparison below would prove nothing.
  ASSERT_NE(ReadFile(demo + "/talpa.cfg"), ReadFile(twin + "/talpa.cfg"));
  for (const std::string& dir : {demo, twin}) {
    const auto r = RunTalpa({"--check"}, dir);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "");
  }
  const std::string out_a = MakeTempDir("export-crlf");
  const std::string out_b = MakeTempDir("export-lf");
  // Both runs get the same seed, so that a difference between pages cannot come from a random
  // choice.
  ASSERT_EQ(RunTalpa({"--seed", "7", "--export", out_a}, demo).exit_code, 0);
  ASSERT_EQ(RunTalpa({"--seed", "7", "--export", out_b}, twin).exit_code, 0);
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out_a)) {
    if (entry.path().extension() != ".png") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    // Compared inside EXPECT_TRUE, which keeps the raw bytes of the images out of a failure
    // message; the page's name is enough.
    EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(out_b + "/" + name)) << name;
  }
  // Without this an export that wrote no pages would pass, as the loop would have nothing to
  // compare.
  EXPECT_GT(pages, 10);
}

TEST(CheckReport, StartChecksFromThatScreen) {
  const std::string dir = MakeFlawedPresentation();
  // The number counts the entries of talpa.cfg from 1, so 4 is BIG.SCR; the name works in lower
  // case and without its extension.
  const auto by_number = RunTalpa({"--check", "--adapter", "ega", "--start", "4"}, dir);
  const auto by_name = RunTalpa({"--check", "--adapter", "ega", "--start", "big"}, dir);
  EXPECT_EQ(by_number.out, by_name.out);
  EXPECT_EQ(Lines(by_number.out).front(),
            "BIG.SCR:1: mode9 (640x480, 256 colours) is not on the ega adapter: the mode stays");
  const auto unknown = RunTalpa({"--check", "--start", "NOSUCH"}, dir);
  EXPECT_EQ(Lines(unknown.out).front(), "talpa.cfg: --start NOSUCH: no such screen");
}

TEST(Start, PlaysTheListFromThatScreen) {
  const std::string dir = MakeTempDir("start");
  WriteFile(dir + "/talpa.cfg", "ONE.SCR\nTWO.SCR\nTHREE.SCR\n");
  // Each screen fills itself with its own colour, so a single pixel of the snapshot tells which
  // one was showing.
  const char* colours[] = {"1", "2", "4"};
  const char* names[] = {"ONE.SCR", "TWO.SCR", "THREE.SCR"};
  for (int i = 0; i < 3; ++i) {
    WriteFile(dir + "/" + names[i], std::string("mode4\nO") + colours[i] + "\nRF0 0 639 349\n");
  }
  struct Case {
    std::vector<std::string> start;
    const char* keys;  // then the snapshot
    int colour;
  };
  const Case cases[] = {
      {{"--start", "2"}, "", 2},          {{"--start", "three"}, "", 4},
      {{"--start", "THREE.SCR"}, "B", 2},  // Back goes to the screen before
      {{"--start", "99"}, "", 4},          // clamped like Goto
      {{"--start", "NOSUCH"}, "", 1},      // a line on stderr, then the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start[1]);
    // The case's own keys come first, then the snapshot, and q and y follow once it is taken.
    std::vector<std::string> args = {"--headless", "--keys",
                                     std::string(c.keys) + "<snap s.png>qy"};
    args.insert(args.end(), c.start.begin(), c.start.end());
    const auto r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 0);
    // Colour 1 is expected for the unknown name alone, so it also marks the case that must leave a
    // message on stderr. The 99 is clamped to the last screen without one.
    EXPECT_EQ(r.err.find("talpa: --start") != std::string::npos, c.colour == 1) << r.err;
    // The cases share one folder, and each run writes its s.png over the one before.
    const PngImage snap = ReadPng(dir + "/s.png");
    ASSERT_TRUE(snap.ok);
    EXPECT_EQ(snap.Index(100, 100), c.colour);
  }
}

}  // namespace
}  // namespace talpa::test
