// Executing scripts: tone runs, includes, the loop and skip commands, and bad input.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "script_fixture.h"

namespace talpa::test {
namespace {

using ExecuteTest = ScriptTest;

struct Tone {
  long ms;
  long hz;
  friend bool operator==(const Tone&, const Tone&) = default;
};

std::vector<Tone> ReadSoundLog(const std::string& path) {
  std::istringstream in(ReadFile(path));
  std::vector<Tone> tones;
  Tone t{};
  while (in >> t.ms >> t.hz) tones.push_back(t);
  // Times relative to the first change.
  for (std::size_t i = tones.size(); i-- > 0;) tones[i].ms -= tones[0].ms;
  return tones;
}

TEST_F(ExecuteTest, ToneRunPlaysEveryToneThenTheNextCommand) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<Tone> tones;
    bool point_drawn;
  };
  const Case cases[] = {
      {"run then drawing",
       "S440 100\rS0 50\rS880 100\rP1 1\r",
       {{0, 440}, {100, 0}, {150, 880}, {250, 0}},
       true},
      {"1 to 18 leave the speaker",
       "S440 100\rS18 100\rS19 10\rP1 1\r",
       {{0, 440}, {200, 19}, {210, 0}},
       true},
      {"negative pause is unsigned", "S440 -1\rP1 1\r", {{0, 440}, {65535, 0}}, true},
      {"last line not played", "P1 1\rS440 100", {}, true},
      {"last line with CR not played", "P1 1\rS440 100\r", {}, true},
      {"last line with CR LF played", "P1 1\r\nS440 100\r\n", {{0, 440}, {100, 0}}, true},
      {"last line with LF played as its CR LF twin",
       "P1 1\nS440 100\n",
       {{0, 440}, {100, 0}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.sound_log_path = dir_ + "/sound.log";
    Session& s = Start(16, "", options);
    Play(c.script);
    EXPECT_EQ(ReadSoundLog(options.sound_log_path), c.tones);
    EXPECT_EQ(Pixel(1, 1) == 15, c.point_drawn);
    EXPECT_EQ(s.platform.last_tone_hz, 0u);
  }
}

TEST_F(ExecuteTest, IncludeRunsTheOtherScriptAndResumes) {
  Write("A.SCR", "O1\rRF0 0 9 9\rI B.SCR\rO2\rRF20 0 29 9\r");
  Write("B.SCR", "RF10 0 19 9\r");
  Session& s = Start();
  s.script.reader.ScreenName = "A.SCR";
  PlayScreen(s, "");
  EXPECT_EQ(Pixel(5, 5), 1);
  EXPECT_EQ(Pixel(15, 5), 15);  // opening the included script sets the kit colour to 15
  EXPECT_EQ(Pixel(25, 5), 2);
  EXPECT_EQ(s.script.reader.ScreenName, "A.SCR");
}

TEST_F(ExecuteTest, IncludesDoNotNest) {
  Write("A.SCR", "I B.SCR\rRF0 0 9 9\r");
  Write("B.SCR", "RF10 0 19 9\rI C.SCR\rRF20 0 29 9\r");
  Write("C.SCR", "RF30 0 39 9\r");
  Session& s = Start();
  s.script.reader.ScreenName = "A.SCR";
  PlayScreen(s, "");
  EXPECT_EQ(Pixel(15, 5), 15);
  EXPECT_EQ(Pixel(25, 5), 15);  // the second runs to its end
  EXPECT_EQ(Pixel(35, 5), 0);   // the third is not run
  EXPECT_EQ(Pixel(5, 5), 0);    // the first is not resumed
}

TEST_F(ExecuteTest, MissingIncludeContinuesAfterTheIncludeLine) {
  Session& s = Start();
  Play("I GONE.SCR\rRF0 0 9 9\r");
  EXPECT_EQ(Pixel(5, 5), 15);
  EXPECT_EQ(s.script.reader.ScreenName, "T.SCR");
}

TEST_F(ExecuteTest, SeveralIncludesInOneScript) {
  Write("B.SCR", "P0 0\r");
  Start();
  Play("I B.SCR\rRF10 0 19 9\rI B.SCR\rRF20 0 29 9\r");
  EXPECT_EQ(Pixel(0, 0), 15);
  EXPECT_EQ(Pixel(15, 5), 15);
  EXPECT_EQ(Pixel(25, 5), 15);
}

TEST_F(ExecuteTest, IncludesOfEachOtherEnd) {
  Write("A.SCR", "I B.SCR\rI B.SCR\rP1 1\r");
  Write("B.SCR", "I A.SCR\rI A.SCR\rP2 2\r");
  Session& s = Start();
  s.script.reader.ScreenName = "A.SCR";
  PlayScreen(s, "");  // returns
  // A resumes B after its first line, B resumes A after its first line, and
  // the second resumption of the same place ends the screen: neither script
  // reaches its last line, and no include is left pending.
  EXPECT_EQ(CountAll(15), 0);
  EXPECT_TRUE(s.script.reader.ReturnName.empty());
  EXPECT_FALSE(s.script.JumpPending);
}

TEST_F(ExecuteTest, LoopRepeatsUntilAKey) {
  Options options;
  options.sound_log_path = dir_ + "/sound.log";
  Session& s = Start(16, "<wait 300>x", options);
  Play("S440 5\rS880 5\rP0 0\rl\rRF10 0 19 9\r");
  const std::vector<Tone> tones = ReadSoundLog(options.sound_log_path);
  // Each round sounds 440, 880 and silence; the key came after about 330 ms.
  EXPECT_GE(tones.size(), 3u * 20);
  EXPECT_EQ(tones.size() % 3, 0u);
  EXPECT_EQ(Pixel(15, 5), 15);  // the lines after l run once the key came
  EXPECT_FALSE(s.script.reader.LoopMode);
}

TEST_F(ExecuteTest, LoopKeepsReplayingAcrossImageBlocks) {
  // The image block gives the buffer away and takes it back inside the loop.
  Session& s = Start(16, "<wait 200><Enter>");
  Play("RF0 0 9 9\rKC0 0 10 10 20 20\rD10\rl\rO2\rRF40 0 49 9\r");
  EXPECT_EQ(Pixel(25, 15), 15);
  EXPECT_EQ(Pixel(45, 5), 2);
  EXPECT_GE(NowMs(s.platform), 200u);
}

TEST_F(ExecuteTest, LoopEndsOnAClick) {
  Start(16, "<wait 100><click 5 5>");
  Play("D10\rl\rRF10 0 19 9\r");
  EXPECT_EQ(Pixel(15, 5), 15);
}

// Comment lines up to exactly `size` bytes, each ended by a carriage return.
std::string Filler(std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) {
    const std::size_t n = std::min<std::size_t>(60, size - bytes.size());
    bytes += std::string(n - 1, ';') + "\r";
  }
  return bytes;
}

TEST_F(ExecuteTest, LoopLineAcrossBlocksEndsTheReplayOfAFullBlock) {
  // The l line begins in the first block and ends in the second, which is full:
  // a replay of the second block never meets the l line again, so it ends the
  // loop after one pass instead of replaying forever without polling.
  const std::string first = "O1\rP1 1\r" + Filler(16384 - 8 - 1) + "l";
  const std::string second = "\rO2\rP5 5\r" + Filler(16384 - 9);
  ASSERT_EQ(first.size(), 16384u);
  ASSERT_EQ(second.size(), 16384u);
  Session& s = Start(16, "<wait 100000>x");
  s.script.reader.line_budget_on = true;
  s.script.reader.line_budget = 100000;
  Play(first + second + "O4\rP7 7\r");
  EXPECT_EQ(Pixel(1, 1), 1);
  EXPECT_EQ(Pixel(5, 5), 2);
  EXPECT_EQ(Pixel(7, 7), 4);  // the script went on past the loop
  EXPECT_GT(s.script.reader.line_budget, 90000u);
  EXPECT_FALSE(s.script.reader.LoopMode);
}

TEST_F(ExecuteTest, EveryScreenStartsFromTheDefaults) {
  Session& s = Start();
  ScriptState& st = s.script;
  st.PenWidth = 5;
  s.drawing.CurrentColor = 4;
  GfxSetColor(s.gfx, 4);
  GfxSetBoxDepth(s.gfx, 3, 3);
  s.drawing.CurrentFont = "FOO";
  st.HotSpotCount = 3;
  st.JumpPending = true;
  st.NoEndWait = true;
  st.reader.ReturnName = "OLD.SCR";
  s.display.CancelFlag = true;
  Write("T.SCR", "R10 10 30 30\rL0 100 50 100\rC200 200 20\r");
  st.reader.ScreenName = "T.SCR";
  RunScript(s, "");
  EXPECT_EQ(Pixel(10, 10), 15);
  EXPECT_EQ(Pixel(11, 11), 0);               // box depth 1
  EXPECT_EQ(Count(15, 0, 98, 50, 102), 51);  // one stroke
  EXPECT_EQ(Pixel(221, 200), 0);             // one ring
  EXPECT_EQ(s.drawing.CurrentColor, 15);
  EXPECT_EQ(s.drawing.CurrentFont, "DEFAULT");
  EXPECT_EQ(st.HotSpotCount, 0);
  EXPECT_FALSE(st.JumpPending);
  EXPECT_FALSE(st.NoEndWait);
  EXPECT_TRUE(st.reader.ReturnName.empty());
  EXPECT_FALSE(s.display.CancelFlag);
}

TEST_F(ExecuteTest, IncludedScriptRunsWithTheScreensState) {
  // Pen width, colour and hot spots carry into the included script; only the
  // kit colour starts at 15 there.
  Write("B.SCR", "L0 100 50 100\rKC0 0 2 2 600 300\rP7 7\rj0 0 9 9 A.SCR\r");
  Session& s = Start();
  Write("T.SCR", "T3\rO4\rj20 20 29 29 C.SCR\rI B.SCR\rP8 8\r");
  s.script.reader.ScreenName = "T.SCR";
  RunScript(s, "");
  EXPECT_EQ(Count(15, 0, 99, 50, 101), 3 * 51);  // three strokes in the kit's 15
  EXPECT_EQ(Pixel(7, 7), 4);   // the block command set the kit back to CurrentColor
  EXPECT_EQ(Pixel(8, 8), 15);  // re-opening the including script sets the kit to 15 again
  EXPECT_EQ(s.drawing.CurrentColor, 4);
  EXPECT_EQ(s.script.HotSpotCount, 2);
  EXPECT_EQ(s.script.HotSpots[2].target, "A.SCR");
}

TEST_F(ExecuteTest, SkipIgnoresTwoLines) {
  Start();
  Play("Q\rRF0 0 9 9\rRF10 0 19 9\rRF20 0 29 9\r");
  EXPECT_EQ(Pixel(5, 5), 0);
  EXPECT_EQ(Pixel(15, 5), 0);
  EXPECT_EQ(Pixel(25, 5), 15);
}

TEST_F(ExecuteTest, CommentsAndUnknownLettersDoNothing) {
  Start();
  Play(" RF0 0 9 9\r;RF0 0 9 9\r1RF0 0 9 9\rrF0 0 9 9\rxyz\r\r");
  EXPECT_EQ(CountAll(0), 640 * 350);
}

TEST_F(ExecuteTest, BadInputNeverCrashes) {
  const std::string missing = "C\rE\rL\rR\rRF\rKC\rKV\rKF\rwe\rww\rj\rn\rW\rmode\rT\rO\rD\rP\rF\r";
  const std::string huge =
      "C99999 -99999 32767\rE$FFFF $8000 32767 32767\rL-32768 -32768 32767 32767\r"
      "RF-9999 -9999 99999 99999\rT255\rL0 0 639 349\rC320 175 300\rE320 175 400 300\r";
  const std::string blocks =
      "KC-100 -100 2000 2000 0 0\rKF700 400 600 300\rKV0 0 32767 32767 -32768 -32768\r"
      "KC0 0 639 349 -320 -175\rKF-5 -5 5 5\rKV630 340 700 400 -3 -3\rKC0 0 200 200 600 340\r"
      "we0 -100 -100 800 800\rwe0 50 50 10 10\r";
  const std::string long_line = "L" + std::string(1 << 20, '7') + "\rRF0 0 9 9\r";
  std::string random_bytes;
  std::mt19937 rng(1234);
  for (int i = 0; i < 20000; ++i) random_bytes.push_back(static_cast<char>(rng()));
  for (const std::string& script : {missing, huge, blocks, long_line, random_bytes}) {
    Options options;
    options.safe = true;
    std::string keys;
    for (int i = 0; i < 50; ++i) keys += "<Esc><Enter>";
    Start(18, keys, options);
    try {
      Play(script);
    } catch (const RunEnd&) {
      // Random bytes may wait on hot spots no key reaches.
    }
  }
  EXPECT_EQ(Pixel(5, 5) >= 0, true);
}

TEST_F(ExecuteTest, LongLineKeepsFirstHundredAndNextLineRuns) {
  Start();
  Play("P1 1" + std::string(1 << 20, ' ') + "9\rRF10 0 19 9\r");
  EXPECT_EQ(Pixel(1, 1), 15);
  EXPECT_EQ(Pixel(15, 5), 15);
}

}  // namespace
}  // namespace talpa::test
