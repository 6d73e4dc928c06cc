// Line ends through the player: a DOS file (first line ended by CR) ignores
// every LF, a Unix file (first line ended by LF) plays as its CR LF twin, and
// every reader of lines (scripts, includes, the screen list) keeps that rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

// Each test writes small files into a temporary directory, runs the player on them and compares
// what comes out: the last frame's pixels, the sound log or the text --check prints. A file's
// first line end decides how its LFs count, so the tables vary that end and where a lone LF falls.
// Frame and SoundLog both overwrite T.SCR and return their result before another run can replace
// it.
class LineEndsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("line_ends"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ + "/" + name, bytes);
  }
  // The screen's last frame, played alone with no keys.
  std::vector<uint8_t> Frame(const std::string& script) {
    Write("T.SCR", script);
    const std::string png = dir_ + "/t.png";
    // The same path serves each call, so the last picture goes first: a run that wrote none could
    // otherwise hand back the previous script's frame and match by accident.
    std::filesystem::remove(png);
    const RunResult r = RunTalpa({"--headless", "--snapshot", png, "T.SCR"}, dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadPng(png).pixels;
  }
  std::string SoundLog(const std::string& script) {
    Write("T.SCR", script);
    const std::string log = dir_ + "/sound.log";
    std::filesystem::remove(log);
    const RunResult r = RunTalpa({"--headless", "--sound-log", log, "T.SCR"}, dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadFile(log);
  }

  std::string dir_;
};

TEST_F(LineEndsTest, ALastToneSoundsAfterALineEndThatIsACrLfOrAUnixLf) {
  struct Case {
    const char* form;
    std::string script;
    bool last_tone_sounds;
  };
  // A last tone sounds only when one more line follows it. The final LF of a CR LF or Unix file
  // leaves an empty line to read; a final CR, or no line end, leaves nothing.
  const Case cases[] = {
      {"LF", "S440 50\nO4\nS1000 40\n", true},
      {"CR LF", "S440 50\r\nO4\r\nS1000 40\r\n", true},
      {"CR", "S440 50\rO4\rS1000 40\r", false},
      {"LF, none after the last line", "S440 50\nO4\nS1000 40", false},
      {"CR LF, none after the last line", "S440 50\r\nO4\r\nS1000 40", false},
  };
  for (const Case& c : cases) {
    // Log lines hold a time and a pitch, 0 for silence: 440 starts at 0 and stops at 50, then 1000
    // starts at 50 and stops 40 later, at 90.
    const std::string first = "0 440\n50 0\n";
    EXPECT_EQ(SoundLog(c.script), c.last_tone_sounds ? first + "50 1000\n90 0\n" : first) << c.form;
  }
}

TEST_F(LineEndsTest, ALoneLfInADosFileIsIgnoredAndEndsAUnixFilesLine) {
  const std::vector<uint8_t> hello = Frame("mode4\r\ntl10 100 DEFAULT\r\nHello\r\nP5 5\r\n");
  const std::vector<uint8_t> hel = Frame("mode4\r\ntl10 100 DEFAULT\r\nHel\r\nP5 5\r\n");
  // If the two pictures were equal, the table below could not tell how the LF was read.
  ASSERT_NE(hello, hel);
  struct Case {
    const char* what;
    std::string script;
    const std::vector<uint8_t>& frame;
  };
  Write("SUB.SCR", "tl10 100 DEFAULT\r\nHel\nlo\r\nP5 5\r\n");
  // In the last case CR LF must count as one end: an empty line in between would become the text
  // tl draws, in place of Hel.
  const Case cases[] = {
      {"DOS file", "mode4\r\ntl10 100 DEFAULT\r\nHel\nlo\r\nP5 5\r\n", hello},
      {"DOS file of CRs alone", "mode4\rtl10 100 DEFAULT\rHel\nlo\rP5 5\r", hello},
      {"DOS file, included", "mode4\r\nI SUB.SCR\r\n", hello},
      {"Unix file", "mode4\ntl10 100 DEFAULT\nHel\nP5 5\n", hel},
      {"Unix file with a CR LF line", "mode4\ntl10 100 DEFAULT\r\nHel\nP5 5\n", hel},
  };
  for (const Case& c : cases) EXPECT_EQ(Frame(c.script), c.frame) << c.what;
}

TEST_F(LineEndsTest, TheScreenListSplitsItsLinesByTheSameRule) {
  Write("A.SCR", "P1 1\r\n");
  Write("B.SCR", "P1 1\r\n");
  struct Case {
    const char* what;
    std::string list;
    bool both_found;  // --check finds A.SCR and B.SCR, and nothing else
  };
  // In the DOS lists the split name joins to B.SCR; the last list gives two names, B. and SCR, and
  // the first is looked for in the output.
  const Case cases[] = {
      {"DOS list: the lone LF inside a name is ignored", "A.SCR\r\nB.\nSCR\r\n", true},
      {"DOS list of CRs alone", "A.SCR\rB.\nSCR\r", true},
      {"Unix list", "A.SCR\nB.SCR\n", true},
      {"Unix list: the LF ends the name", "A.SCR\nB.\nSCR\n", false},
  };
  for (const Case& c : cases) {
    Write("SHOW.CFG", c.list);
    const RunResult r = RunTalpa({"--check", "SHOW.CFG"}, dir_);
    EXPECT_EQ(r.out.empty(), c.both_found) << c.what << ": " << r.out;
    if (!c.both_found) {
      EXPECT_NE(r.out.find("B.: screen not found"), std::string::npos) << r.out;
    }
  }
}

TEST_F(LineEndsTest, CheckHintsAtALastToneThatNeverSoundsAndKeepsItsStatus) {
  struct Case {
    const char* what;
    std::string script;
    bool hint;
  };
  const Case cases[] = {
      {"no line end after it", "P1 1\r\nS440 100", true},
      {"a CR alone after it", "P1 1\rS440 100\r", true},
      {"CR LF after it", "P1 1\r\nS440 100\r\n", false},
      {"LF after it", "P1 1\nS440 100\n", false},
      {"another line after it", "S440 100\r\nD10", false},
  };
  for (const Case& c : cases) {
    Write("T.SCR", c.script);
    const RunResult r = RunTalpa({"--check", "T.SCR"}, dir_);
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.out.rfind("T.SCR:2: hint: ", 0) == 0, c.hint) << c.what << ": " << r.out;
  }
  // A finding beside the hint: the status is the finding's alone.
  Write("T.SCR", "X1\r\nS440 100");
  const RunResult with_hint = RunTalpa({"--check", "T.SCR"}, dir_);
  Write("T.SCR", "X1\r\nS440 100\r\n");
  const RunResult without = RunTalpa({"--check", "T.SCR"}, dir_);
  EXPECT_NE(without.exit_code, 0);
  EXPECT_EQ(with_hint.exit_code, without.exit_code);
  EXPECT_NE(with_hint.out.find("hint: "), std::string::npos) << with_hint.out;
}

}  // namespace
}  // namespace talpa::test
