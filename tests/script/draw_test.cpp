// Drawing commands: pen width, colour, modes, palettes, image blocks, fades
// and transitions.
#include <string>
#include <vector>

#include "script_fixture.h"

namespace talpa::test {
namespace {

using DrawTest = ScriptTest;

TEST_F(DrawTest, PenWidthZeroDrawsNoRingsAndOneStroke) {
  Session& s = Start();
  Play("T0\rC100 100 20\rE200 100 30 20\rL10 300 100 300\rR300 10 400 100\r");
  EXPECT_EQ(Count(15, 60, 60, 250, 140), 0);    // no circle or ellipse
  EXPECT_EQ(Count(15, 10, 299, 100, 301), 91);  // a single stroke
  EXPECT_EQ(s.gfx.box_depth_x, 0);
  EXPECT_EQ(s.gfx.box_depth_y, 0);
}

TEST_F(DrawTest, PenWidthStrokes) {
  struct Case {
    const char* script;
    int x1, y1, x2, y2;  // the area the strokes must fill exactly
  };
  const Case cases[] = {
      {"T4\rL10 100 50 100\r", 10, 98, 50, 102},  // five strokes, y-2..y+2
      {"T5\rL10 100 50 100\r", 10, 98, 50, 102},  // 5 div 2 = 2 on each side
      {"T3\rL10 100 50 100\r", 10, 99, 50, 101},
      {"T4\rL100 10 100 50\r", 98, 10, 102, 50},    // steep: shifted sideways
      {"T260\rL10 100 50 100\r", 10, 98, 50, 102},  // the low 8 bits: 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Start();
    Play(c.script);
    const int area = (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
    EXPECT_EQ(Count(15, c.x1, c.y1, c.x2, c.y2), area);
    EXPECT_EQ(CountAll(15), area);
  }
}

TEST_F(DrawTest, CircleRingsFollowPenWidth) {
  Start();
  Play("T3\rC100 100 20\r");
  EXPECT_EQ(Pixel(100, 100), 0);
  int ring_pixels = 0;
  for (int x = 100; x <= 130; ++x) ring_pixels += Pixel(x, 100) == 15;
  EXPECT_GE(ring_pixels, 3);
}

TEST_F(DrawTest, ColorInTwoColourModes) {
  struct Case {
    int mode;
    const char* line;
    int16_t color;
  };
  const Case cases[] = {
      {6, "O3\r", 0},  {6, "O9\r", 15}, {6, "O8\r", 15},  {6, "O7\r", 0},
      {16, "O3\r", 3}, {16, "O9\r", 9}, {11, "O9\r", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.line);
    Options options;
    options.adapter = c.mode == 11 ? Adapter::kHerc : Adapter::kSvga;
    Session& s = Start(c.mode, "", options);
    ASSERT_EQ(s.display.VideoMode, c.mode);
    Play(c.line);
    EXPECT_EQ(s.drawing.CurrentColor, c.color);
    EXPECT_EQ(GfxGetColor(s.gfx), c.color);
  }
}

TEST_F(DrawTest, ModeCommand) {
  struct Case {
    const char* line;
    int mode;
  };
  const Case cases[] = {{"mode2\r", 4},   {"mode12\r", 16}, {"mode6\r", 18},
                        {"mode40\r", 16}, {"mode\r", 14},   {"mode-1\r", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Session& s = Start(16);
    Play(std::string(c.line) + "O3\r");
    EXPECT_EQ(s.display.VideoMode, c.mode);
  }
}

TEST_F(DrawTest, FilledBoxLimitedToTheScreen) {
  Session& s = Start();
  Play("RF600 300 700 400\rRF-50 -50 -10 -10\rRF-5 -5 4 4\r");
  EXPECT_EQ(Count(15, 600, 300, 639, 349), 40 * 50);
  EXPECT_EQ(Count(15, 0, 0, 4, 4), 25);
  EXPECT_EQ(CountAll(15), 40 * 50 + 25);
  (void)s;
}

TEST_F(DrawTest, ImageBlockMirrorInPlace) {
  Start();
  // A 10x10 block over columns 10..19 and rows 11..20.
  Play("O4\rP10 11\rO5\rP12 20\rKF10 10 20 20\r");
  EXPECT_EQ(Pixel(19, 11), 4);
  EXPECT_EQ(Pixel(17, 20), 5);
  EXPECT_EQ(Pixel(10, 11), 0);
  EXPECT_EQ(Pixel(12, 20), 0);
  EXPECT_EQ(Count(0, 10, 11, 19, 20), 98);
}

TEST_F(DrawTest, ImageBlockMirrorClearsExactlyTheBlock) {
  // Column 19 is the block's last: its pixel moves to column 10 and leaves
  // nothing behind. With an odd width in 16 colours the block is one column
  // narrower, and the column beyond it is not touched.
  struct Case {
    int mode;
    const char* line;
    int moved_to;  // where the pixel from (19, 15) lands; -1: it is outside the block
    int left_x;    // a column outside the block that keeps its pixel
  };
  const Case cases[] = {
      {16, "KF10 10 20 20\r", 10, 20},
      {16, "KF10 10 21 20\r", 10, 20},
      {20, "KF10 10 20 20\r", 10, 20},
      {18, "KF10 10 19 20\r", -1, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.line);
    Start(c.mode);
    Play(std::string("O5\rP19 15\rO6\rP20 12\r") + c.line);
    if (c.moved_to >= 0) {
      EXPECT_EQ(Pixel(c.moved_to, 15), 5);
      EXPECT_EQ(Pixel(19, 15), 0);  // no stale copy at the old place
    } else {
      EXPECT_EQ(Pixel(19, 15), 5);
    }
    EXPECT_EQ(Pixel(20, 12), 6);
    EXPECT_EQ(Count(5, 0, 0, 99, 99), 1);
  }
}

TEST_F(DrawTest, ImageBlockMoveFillsSourceWithInsideColour) {
  Start();
  Play("O4\rRF0 0 9 9\rO2\rP1 1\rKV0 0 10 10 100 100\r");
  EXPECT_EQ(Pixel(5, 5), 2);  // the source covered in the colour at (1, 1)
  EXPECT_EQ(Pixel(10, 10), 2);
  EXPECT_EQ(Pixel(101, 91), 2);  // (1, 1) lands one right of and below the copy's top left
  EXPECT_EQ(Pixel(105, 95), 4);
  EXPECT_EQ(Pixel(110, 95), 0);  // column x2 is not part of the block
  EXPECT_EQ(Pixel(105, 90), 0);  // row y1 is not part of the block
}

TEST_F(DrawTest, ImageBlockCopyAndUnlistedLetter) {
  Session& s = Start();
  Play("O4\rRF0 0 9 9\rKC0 0 10 10 100 100\r");
  EXPECT_EQ(Count(4, 100, 91, 109, 100), 90);  // rows 1..9 of the source hold colour 4
  EXPECT_EQ(Pixel(5, 5), 4);
  EXPECT_EQ(GfxGetColor(s.gfx), 4);
  Start();
  Play("O4\rRF0 0 9 9\rKX0 0 10 10 100 100\r");
  EXPECT_EQ(CountAll(4), 100);
  EXPECT_EQ(session_->script.reader.Args[5], 100);
  EXPECT_EQ(session_->script.reader.Args[6], 100);
}

TEST_F(DrawTest, ImageBlockSizeLimit) {
  struct Case {
    const char* line;
    bool copied;
  };
  // Mode 18: half a byte a pixel, plus the block header.
  const Case cases[] = {{"KC0 0 640 204 0 479\r", true},
                        {"KC0 0 640 205 0 479\r", false},
                        {"KC10 10 10 20 0 479\r", false},   // no width
                        {"KC10 20 20 10 0 479\r", false}};  // negative height
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Start(18);
    Play(std::string("RF0 0 639 100\r") + c.line + "O2\rP0 0\r");
    EXPECT_EQ(Pixel(5, 300) == 15, c.copied);
    EXPECT_EQ(Pixel(0, 0), 2);  // the script goes on after the block
  }
}

TEST_F(DrawTest, FadeToBlackPerMode) {
  {
    Session& s = Start(16);
    const auto before = s.gfx.ega_registers;
    const uint64_t t0 = NowMs(s.platform);
    Play("RF0 0 9 9\rW10\r");
    EXPECT_EQ(Pixel(5, 5), 15);  // nothing happens in mode 16
    EXPECT_EQ(s.gfx.ega_registers, before);
    EXPECT_LT(NowMs(s.platform) - t0, 64u * 10);
  }
  {
    Session& s = Start(18);
    GfxSetRgb(s.gfx, 100, 1, 2, 3);  // beyond the 16 registers of mode 18
    Write("T.SCR", "n3 10 20 30\rRF0 0 9 9\rW10\r");
    s.script.reader.ScreenName = "T.SCR";
    const uint64_t t0 = NowMs(s.platform);
    s.script.KeepScreen = true;  // keep the palette the test set
    RunScript(s, "");
    EXPECT_GE(NowMs(s.platform) - t0, 64u * 10);
    EXPECT_EQ(CountAll(0), 640 * 480);                              // erased
    EXPECT_EQ(s.gfx.dac[3], (std::array<uint8_t, 3>{10, 20, 30}));  // colours back
    EXPECT_EQ(s.gfx.dac[100], (std::array<uint8_t, 3>{1, 2, 3}));
  }
}

TEST_F(DrawTest, PaletteEntryPerMode) {
  {
    Session& s = Start(18);
    Play("n5 63 1 2\r");
    EXPECT_EQ(s.gfx.dac[5], (std::array<uint8_t, 3>{63, 1, 2}));
    Play("Z\r");
    EXPECT_EQ(s.gfx.dac[5],
              (std::array<uint8_t, 3>{s.display.SavedDacs[15], s.display.SavedDacs[16],
                                      s.display.SavedDacs[17]}));
  }
  {
    Session& s = Start(16);
    Play("n2 63\r");
    EXPECT_EQ(s.gfx.ega_registers[2], 63);
  }
  {
    Session& s = Start(4);
    const auto before = s.gfx.ega_registers;
    Play("n2 63\rP1 1\r");
    EXPECT_EQ(s.gfx.ega_registers, before);
    EXPECT_EQ(Pixel(1, 1), 3);  // mode 4 has four colours
  }
}

TEST_F(DrawTest, KeepScreenLeavesPictureAndPalette) {
  Session& s = Start(16);
  Play("RF0 0 9 9\rn1 5\rwv\r");
  Write("N.SCR", "P20 20\r");
  s.script.reader.ScreenName = "N.SCR";
  PlayScreen(s, "");
  EXPECT_EQ(Pixel(5, 5), 15);
  EXPECT_EQ(Pixel(20, 20), 15);
  EXPECT_EQ(s.gfx.ega_registers[1], 5);
  PlayScreen(s, "");  // keep-screen lasted one screen
  EXPECT_EQ(Pixel(5, 5), 0);
  EXPECT_EQ(s.gfx.ega_registers[1], 1);
}

TEST_F(DrawTest, TransitionsCoverTheScreen) {
  struct Case {
    int mode;
    const char* line;
    uint64_t steps;  // pauses of 2 ms
  };
  const Case cases[] = {
      {16, "ww2\r", 640 / 4}, {16, "wc2\r", 319 / 4 + 1}, {16, "wo2\r", 319 / 4 + 1},
      {16, "ws2\r", 350},     {20, "ww2\r", 319 / 2 + 1}, {20, "wc2\r", 159 / 2 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Session& s = Start(c.mode);
    const uint64_t t0 = NowMs(s.platform);
    Play(std::string("O6\r") + c.line);
    EXPECT_EQ(CountAll(6), c.mode == 16 ? 640 * 350 : 320 * 200);
    EXPECT_EQ(NowMs(s.platform) - t0, c.steps * 2);
  }
}

TEST_F(DrawTest, ExplodeGrowsBySteps) {
  Session& s = Start(16);
  const uint64_t t0 = NowMs(s.platform);
  // Half sizes 50 and 25: from 25 by 0 the sides grow 1, 2, 3, 4, 5, 5, 5.
  Play("we10 100 100 200 150\r");
  EXPECT_EQ(NowMs(s.platform) - t0, 7u * 10);
  EXPECT_EQ(Count(15, 100, 100, 200, 150), 101 * 51);
  EXPECT_EQ(CountAll(15), 101 * 51);
}

TEST_F(DrawTest, ExplodeOfAnEmptyOrReversedRectangleEnds) {
  Session& s = Start(16);
  Play("we0 50 50 50 50\rwe0 60 60 10 10\r");
  EXPECT_LE(CountAll(15), 1 + 51 * 51);
  (void)s;
}

TEST_F(DrawTest, DelayIsUnsigned) {
  Session& s = Start();
  const uint64_t t0 = NowMs(s.platform);
  Play("D-1\rD100\r");
  EXPECT_EQ(NowMs(s.platform) - t0, 65535u + 100u);
}

TEST_F(DrawTest, WaitForKeyUnlessAutoDemo) {
  Session& s = Start(16, "x");
  Play("U\rP1 1\r");
  EXPECT_EQ(Pixel(1, 1), 15);
  EXPECT_GE(NowMs(s.platform), 30u);
  Start(16);  // no input: a wait would end the run
  session_->display.AutoDemo = true;
  Play("U\rP1 1\r");
  EXPECT_EQ(Pixel(1, 1), 15);
}

TEST_F(DrawTest, PointFillEllipse) {
  Start();
  Play("R 10 10 50 50\rO3\rF30 30\rO4\rE200 100 30 10\rP300 300\r");
  EXPECT_EQ(Pixel(30, 30), 3);
  EXPECT_EQ(Pixel(10, 30), 15);
  EXPECT_EQ(Pixel(60, 60), 0);
  EXPECT_EQ(Pixel(230, 100), 4);
  EXPECT_EQ(Pixel(200, 100), 0);
  EXPECT_EQ(Pixel(300, 300), 4);
}

}  // namespace
}  // namespace talpa::test
