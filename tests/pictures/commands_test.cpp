// The H command, pictures and programs named by screens, and the program
// commands with their command tails, DOS error lines and the mode switch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"
#include "pictures/picture_files.h"
#include "script/run_file.h"
#include "text/text_fixture.h"

namespace talpa::test {
namespace {

// Both picture files are built from the same pixels and palette, so one comparison serves PCX and
// GIF alike and the tests differ only in how the picture is named.
class PictureCommandTest : public ScriptDirTest {
 protected:
  void SetUp() override {
    ScriptDirTest::SetUp();
    pcx_.bits = 1;
    pcx_.planes = 4;
    pcx_.x0 = 200;  // the command ignores the recorded position
    pcx_.y0 = 100;
    pcx_.width = 24;
    pcx_.height = 12;
    pcx_.pixels = Pattern(24, 12, 15);
    for (auto& v : pcx_.pixels) ++v;  // never 0, so that the picture's extent shows
    // Entry 0 is black and entries 1 to 15 all get one colour, so looking at a single entry later
    // is enough to tell whether this palette was loaded.
    pcx_.header_palette = {{0, 0, 0}};
    for (int i = 1; i < 16; ++i) pcx_.header_palette.push_back({0xFF, 0x55, 0xAA});
    WriteFile("PIC.PCX", MakePcx(pcx_));
    GifImage im{0, 0, 24, 12, true, pcx_.pixels, {}};
    GifPicture gif;
    gif.screen_width = 24;
    gif.screen_height = 12;
    gif.global_palette = pcx_.header_palette;
    gif.images = {im};
    WriteFile("PIC.GIF", MakeGif(gif));
  }
  // The picture's pixels in the frame, or false when it is not at (x, y).
  bool PictureAt(const Session& s, int x, int y) const {
    // Works in two steps: every picture pixel must match at its offset, then the whole frame is
    // counted. At (100, 50), row 2 and column 3 of the picture are looked up at row 52, column 103
    // of the frame.
    const VideoMemory& v = s.platform.video;
    std::size_t lit = 0;
    for (int r = 0; r < pcx_.height; ++r) {
      for (int c = 0; c < pcx_.width; ++c) {
        if (v.pixels[static_cast<std::size_t>(y + r) * v.width_px + x + c] !=
            pcx_.pixels[static_cast<std::size_t>(r) * pcx_.width + c])
          return false;
      }
    }
    // The picture has 24 * 12 = 288 pixels and none is 0, so a frame with exactly 288 lit pixels
    // has nothing drawn outside the picture. A 0 in the pattern would break this count.
    for (uint8_t p : v.pixels) lit += p != 0;
    return lit == pcx_.pixels.size();
  }
  static bool OwnPalette(const Session& s) {
    // Entry 5 stands for all of 1 to 15, which share this colour in the files.
    return s.platform.video.palette[5] == Rgb8{0xFF, 0x55, 0xAA};
  }
  PcxPicture pcx_;
};

TEST_F(PictureCommandTest, OptionLettersPlaceAndPaint) {
  struct Case {
    const char* line;
    bool shown;
    int x, y;
    bool own_palette;
  };
  // The character right after H is the option: a blank, Y, N and n show the picture with its own
  // palette, y shows it but leaves the palette alone, x shows nothing. The name must follow the
  // letter directly, so "HY PIC.PCX" shows nothing. Where nothing is shown, the palette must be
  // untouched too.
  const Case cases[] = {
      {"H PIC.PCX", true, 0, 0, true},         {"HYPIC.PCX 100 50", true, 100, 50, true},
      {"HNPIC.GIF 30 40", true, 30, 40, true}, {"HyPIC.PCX", true, 0, 0, false},
      {"HnPIC.GIF 7 9", true, 7, 9, true},     {"H pic.gif", true, 0, 0, true},
      {"HxPIC.PCX", false, 0, 0, false},       {"HY PIC.PCX", false, 0, 0, false},
      {"H MISSING.PCX", false, 0, 0, false},   {"H PIC.BMP", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    // A new session for each case, so that pixels or a palette from the case before cannot satisfy
    // the checks.
    auto s = NewSession(16);
    Run(*s, std::string(c.line) + "\r\n");
    if (c.shown) {
      EXPECT_TRUE(PictureAt(*s, c.x, c.y)) << c.line;
    } else {
      EXPECT_TRUE(LitPixels(*s).empty()) << c.line;
    }
    EXPECT_EQ(OwnPalette(*s), c.own_palette) << c.line;
  }
}

TEST_F(PictureCommandTest, AScreenNamedAfterAPictureShowsIt) {
  for (const char* name : {"PIC.PCX", "pic.gif"}) {
    auto s = NewSession(16);
    s->script.reader.ScreenName = name;
    // The script text is empty, so the picture can only come from the screen's name.
    RunScript(*s, "");
    EXPECT_TRUE(PictureAt(*s, 0, 0)) << name;
    EXPECT_TRUE(OwnPalette(*s)) << name;
  }
}

// Each row gives 80 characters and a line feed, so a search for a message cannot match across two
// rows.
std::string ScreenText(const Session& s) {
  std::string out;
  const talpa::TextScreen& t = s.platform.video.text;
  for (int r = 0; r < talpa::TextScreen::kRows; ++r) {
    for (int c = 0; c < talpa::TextScreen::kCols; ++c)
      out.push_back(static_cast<char>(t.cells[r * 80 + c].ch));
    out.push_back('\n');
  }
  return out;
}

class ProgramCommandTest : public ScriptDirTest {
 protected:
  std::unique_ptr<Session> Start(const std::string& keys = "", bool safe = false,
                                 bool external_sound = false) {
    Options o;
    // Sessions started by one test share this log path, which is why the tests that loop over
    // cases delete the file first.
    o.exec_log_path = dir_ + "/exec.log";
    o.safe = safe;
    o.programs = ProgramPolicy::kHost;  // DEMO.EXE is a host script
    o.external_sound = external_sound;
    auto s = NewSession(16, o, keys);
    return s;
  }
  std::string Log() const { return ReadFile(dir_ + "/exec.log"); }
};

TEST_F(ProgramCommandTest, CommandTailsAndPrefixes) {
  struct Case {
    const char* line;
    const char* logged;  // NAME TAB TAIL TAB, or "" for nothing run
    bool external_sound = false;
  };
  // A .BAT goes to COMMAND.COM behind "/c" with its name's case kept, while a .COM is started
  // directly. Only the first word counts as the program: "ABC DEF.EXE" runs nothing although it
  // ends in .EXE.
  const Case cases[] = {
      {"s GO.BAT FAST", "COMMAND.COM\t/c GO.BAT FAST\t"},
      {"z go.bat", "COMMAND.COM\t/c go.bat\t"},
      {"v SONG.VOC", "VPLAY.EXE\t/q SONG.VOC\t", true},
      {"i Hello there", "PC-TALK.EXE\tHello there\t", true},
      // Without --external-sound the player plays and speaks itself.
      {"v SONG.VOC", ""},
      {"i Hello there", ""},
      {"s ABC DEF.EXE", ""},
      {"s TOOL.COM -x", "TOOL.COM\t-x\t"},
      {"s README.TXT", ""},
  };
  for (const Case& c : cases) {
    std::remove((dir_ + "/exec.log").c_str());
    auto s = Start("", false, c.external_sound);
    // The point after the command is the probe: it is lit only if the script went on.
    Run(*s, std::string(c.line) + "\r\nP10 10\r\n");
    const std::string log = Log();
    if (*c.logged) {
      // A prefix comparison, because the error number after the last tab is not of interest here.
      EXPECT_EQ(log.rfind(c.logged, 0), 0u) << c.line << ": " << log;
    } else {
      EXPECT_EQ(log, "") << c.line;
    }
    // Quietly, in graphics mode, and the script goes on after the command.
    EXPECT_EQ(ScreenText(*s).find("Dos error"), std::string::npos) << c.line;
    EXPECT_EQ(s->display.VideoMode, 16) << c.line;
    EXPECT_EQ(LitPixels(*s), (PixelSet{{10, 10}})) << c.line;
  }
}

TEST_F(ProgramCommandTest, HWritesTheDosErrorInTextModeAndWaits) {
  // The blank after the wait is the key that ends the pause on the error line.
  auto s = Start("<wait 50> ");
  Run(*s, "h GO.BAT FAST\r\nP10 10\r\n");
  EXPECT_EQ(Log().rfind("COMMAND.COM\t/c GO.BAT FAST\t2", 0), 0u) << Log();
  // The text cells are still readable here although the session is back in graphics mode.
  EXPECT_NE(ScreenText(*s).find("Dos error #2, file not found"), std::string::npos);
  EXPECT_EQ(s->display.VideoMode, 16);  // the mode is set again afterwards
  EXPECT_TRUE(s->platform.video.graphics);
  EXPECT_EQ(LitPixels(*s), (PixelSet{{10, 10}}));
}

TEST_F(ProgramCommandTest, EachDosErrorHasItsLine) {
  WriteFile("PLAIN.EXE", "not a program");  // cannot be executed
  struct Case {
    const char* line;
    int error;
    const char* text;
  };
  const Case cases[] = {
      {"h NOPE.EXE", 2, "Dos error #2, file not found"},
      {"h NOPE.COM ARG", 2, "Dos error #2, file not found"},
      {"h PLAIN.EXE", 11, "Dos error #11, invalid format"},
  };
  for (const Case& c : cases) {
    std::remove((dir_ + "/exec.log").c_str());
    auto s = Start("<wait 50> ");
    Run(*s, std::string(c.line) + "\r\n");
    const std::string log = Log();
    // The number follows the last tab: "NOPE.EXE", two tabs and "2" give "2" and the line end. The
    // tail between the tabs is empty.
    EXPECT_EQ(log.substr(log.rfind('\t') + 1), std::to_string(c.error) + "\n") << c.line;
    const std::string screen = ScreenText(*s);
    // "Dos error #2, file not found" has 28 characters, so 52 blanks must follow it. As a row ends
    // in a line feed, this also fails if the message does not start in column 0.
    const std::size_t at = screen.find(c.text);
    ASSERT_NE(at, std::string::npos) << c.line << "\n" << screen;
    // The whole text line, and nothing else written.
    EXPECT_EQ(screen.substr(at + std::strlen(c.text), 80 - std::strlen(c.text)),
              std::string(80 - std::strlen(c.text), ' '))
        << c.line;
    EXPECT_EQ(screen.find("Dos error", at + 1), std::string::npos) << c.line;
  }
}

TEST_F(ProgramCommandTest, OtherErrorsAndTheAutoDemoDoNotWait) {
  auto s = Start("", true);  // refused starts; no key to wait for
  s->display.AutoDemo = true;
  Run(*s, "h DEMO.EXE\r\n");
  // A refused start is still logged, with error 5, and the screen shows the general message
  // without the number.
  EXPECT_EQ(Log().rfind("DEMO.EXE\t\t5", 0), 0u) << Log();
  EXPECT_NE(ScreenText(*s).find("Dos error #Undefined memory or file error"), std::string::npos);
}

TEST_F(ProgramCommandTest, AScreenNamedAfterAProgramRunsIt) {
  // The program writes its arguments to a file, which proves both that it ran and that the tail
  // reached it. The bare file names in this test need the working directory to be the one
  // WriteFile uses.
  WriteFile("DEMO.EXE", "#!/bin/sh\necho \"$@\" > ran.txt\n");
  ::chmod("DEMO.EXE", 0755);
  auto s = Start();
  RunFile(*s, "DEMO.EXE one two", true);
  EXPECT_EQ(ReadFile("ran.txt"), "one two\n");
  EXPECT_EQ(Log().rfind("DEMO.EXE\tone two\t0", 0), 0u) << Log();
  // The tail, without the program's name, is left in TextBuffer.
  EXPECT_EQ(s->status.TextBuffer, "one two");
  EXPECT_EQ(s->display.VideoMode, 16);
  EXPECT_FALSE(RunFile(*s, "NOTES.TXT", true));
  EXPECT_FALSE(RunFile(*s, ".EXE", true));  // four characters: no extension
}

TEST_F(ProgramCommandTest, ThePlayerLogsAndReportsOnItsConsole) {
  // Both commands fail with error 2, but only h reports it on the screen; s leaves just its log
  // line.
  WriteFile("A.SCR", "h GO.BAT FAST\r\ns NOPE.EXE\r\n");
  const RunResult r =
      RunTalpa({"--headless", "--exec-log", "exec.log", "--keys", "<wait 50>  ", "A.SCR"}, dir_);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ + "/exec.log").rfind("COMMAND.COM\t/c GO.BAT FAST\t2\nNOPE.EXE\t\t2", 0),
            0u)
      << ReadFile(dir_ + "/exec.log");
  // The second search starts one character past the first hit, so it finds any further message.
  const std::size_t first = r.out.find("Dos error #2, file not found");
  EXPECT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Dos error", first + 1), std::string::npos) << r.out;  // none for s
}

}  // namespace
}  // namespace talpa::test
