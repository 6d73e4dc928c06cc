// The viewer through a tv screen: which rows the window shows after keys.

#include "livetext/livetext_state.h"
#include "livetext_fixture.h"
#include "ui/messages.h"
#include "ui/ui_state.h"

namespace talpa::lttest {
namespace {

// Drives the viewer with scripted keys and compares the pixels left in its window with a rendering
// of the rows that should be there. Most tests write TEXT.TXT, build a session from a key string,
// run the viewer through RunTv and then check the window. The last page stays on the screen after
// the viewer closes, so the check can follow the run. What shows only during the run, such as the
// help box, is caught by a <snap> among the keys and read back from its PNG.
struct KeyCase {
  const char* name;
  std::string keys;
  int first_row;  // the window then shows rows first_row .. first_row + 4
};

TEST_F(LiveTextTest, KeysMoveTheWindowByTheirRules) {
  // The window holds five rows, so End on forty lines puts row 40 - 5 + 1 = 36 on top. PgDn from
  // rows 1 to 5 makes row 5 the new top, and a second one row 9. After Down the window holds rows
  // 2 to 6, and PgDn then starts at row 5, keeping 5 and 6. PgUp from row 9 goes to row 5, which
  // leaves row 9 at the bottom.
  const KeyCase cases[] = {
      {"first page", "<Esc>", 1},
      {"Down", "<Down><Esc>", 2},
      {"Enter is Down", "<Enter><Esc>", 2},
      {"PgDn after Home keeps one row", "<PgDn><Esc>", 5},
      {"Q after G keeps one row", "GQ<Esc>", 5},
      {"PgDn after PgDn keeps one row", "<PgDn><PgDn><Esc>", 9},
      {"PgDn after a line movement keeps two", "<Down><PgDn><Esc>", 5},
      {"PgUp keeps one row", "<PgDn><PgDn><PgUp><Esc>", 5},
      {"I is PgUp", "<PgDn><PgDn>I<Esc>", 5},
      {"Up", "<Down><Down><Up><Esc>", 2},
      {"Up at the top does nothing", "<Up><Esc>", 1},
      {"End shows the last page", "<End><Esc>", 36},
      {"O is End", "O<Esc>", 36},
      {"Down at the end stays on the last page", "<End><Down><Down><Esc>", 36},
      {"Home after End", "<End><Home><Esc>", 1},
      {"H does nothing", "H<Down><Esc>", 2},
  };
  // Both line ends must give the same rows, so no movement may depend on whether one or two bytes
  // end a line.
  for (const char* eol : {"\r\n", "\n"}) {
    test::WriteFile("TEXT.TXT", NumberedLines(1, 40, eol));
    for (const KeyCase& c : cases) {
      auto s = NewSession(c.keys);
      ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.name;
      EXPECT_EQ(Window(*s), Expected(Rows(c.first_row, c.first_row + 4)))
          << c.name << (eol[0] == '\r' ? " (CR LF)" : " (LF)");
    }
  }
}

TEST_F(LiveTextTest, EndOnAShortTextShowsItFromItsFirstLine) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 3));
  auto s = NewSession("<End><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
  EXPECT_EQ(Window(*s), Expected(Rows(1, 3)));
}

TEST_F(LiveTextTest, EmptyLinesScrollAsSingleLinesInBothLineEnds) {
  for (const std::string eol : {"\r\n", "\n"}) {
    std::string text;
    for (const char* line : {"A", "B", "C", "D", "", "E", "F", "G", "", "H", "I"})
      text += line + eol;
    test::WriteFile("TEXT.TXT", text);
    // Up onto an empty line, a page down landing on one, End with one inside.
    auto s = NewSession("<Down><Down><Down><Down><Down><Up><Esc>");
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
    EXPECT_EQ(Window(*s), Expected({"", "E", "F", "G", ""})) << "Up";
    auto t = NewSession("<PgDn><Esc>");
    ASSERT_TRUE(RunTv(*t, "TEXT.TXT"));
    EXPECT_EQ(Window(*t), Expected({"", "E", "F", "G", ""})) << "PgDn";
    auto u = NewSession("<End><Esc>");
    ASSERT_TRUE(RunTv(*u, "TEXT.TXT"));
    EXPECT_EQ(Window(*u), Expected({"F", "G", "", "H", "I"})) << "End";
    auto v = NewSession("<End><PgUp><Esc>");
    ASSERT_TRUE(RunTv(*v, "TEXT.TXT"));
    EXPECT_EQ(Window(*v), Expected({"C", "D", "", "E", "F"})) << "PgUp";
  }
}

TEST_F(LiveTextTest, LinesAreCutAtTheRightEdgeAndControlBytesVanish) {
  const std::string long_line(150, 'x');
  // The literal is split after \x0c because a hex escape takes in every hex digit that follows,
  // and the c would become part of it. The y line shows that the long line is cut, not wrapped: it
  // must come out on the third row.
  test::WriteFile("TEXT.TXT",
                  "a\tb\x0c"
                  "c\r\n" +
                      long_line + "\r\n" + std::string(20, 'y') + "\r\n");
  auto s = NewSession("<Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "", kX1, kY1, kX1 + 80, kY2));
  // 80 pixels hold ten built-in characters.
  EXPECT_EQ(
      Window(s->platform.video.pixels, 5, kX1, kY1, kX1 + 80),
      Expected({"abc", std::string(10, 'x'), std::string(10, 'y')}, 5, {}, kX1, kY1, kX1 + 80));
  auto wide = NewSession("<Esc>");
  ASSERT_TRUE(RunTv(*wide, "TEXT.TXT", 0, "", 0, kY1, 639, kY2));
  // 639 pixels hold 79 characters.
  EXPECT_EQ(Window(wide->platform.video.pixels, 5, 0, kY1, 639),
            Expected({"abc", std::string(79, 'x'), std::string(20, 'y')}, 5, {}, 0, kY1, 639));
}

TEST_F(LiveTextTest, MissingFileOrEmptyNameDrawsNothing) {
  auto s = NewSession("");
  // A copy taken before both calls, so that a single changed pixel anywhere on the screen fails
  // the test, not just one inside the window.
  const Pixels before = s->platform.video.pixels;
  LiveText(*s, kX1, kY1, kX2, kY2, "", "", 0);
  LiveText(*s, kX1, kY1, kX2, kY2, "NOSUCH.TXT", "", 0);
  EXPECT_EQ(s->platform.video.pixels, before);
}

TEST_F(LiveTextTest, HelpBoxHoldsItsThirteenLines) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  // ";" opens the box as F1 does; a key closes it; Down then still works.
  const std::string snap = dir_ + "/help.png";
  // The x closes the box without acting on the text: the single Down after it gives rows 2 to 6.
  auto s = NewSession(";<snap " + snap + ">x<Down><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
  EXPECT_EQ(Window(*s), Expected(Rows(2, 6)));
  // The box as the message box draws these lines by itself.
  auto ref = NewSession("");
  // The reference session gets the thirteen lines only, as lines left from elsewhere would change
  // the box.
  ClearMessageLines(*ref);
  for (const char* line :
       {"Live Text - Help", "Use \x19,\x18,[Page Up],[Page Down],", "[Home] or [End] to view text.",
        "", "Press 1 - 9, for AutoScroll.", "Higher numbers scroll faster.",
        "Press any key to end AutoScroll.", "", "[S] to search for word or phrase",
        "[P] to make paper copy.", "", "Press [Esc] or right mouse", "button to end Live Text."}) {
    AddMessageLine(*ref, line);
  }
  OpenMessageBox(*ref, -1, -1);
  const StatusState& box = ref->status;
  // Guards the comparison below: with an empty rectangle both regions could be empty and match
  // without testing anything.
  ASSERT_LT(box.BoxLeft, box.BoxRight);
  EXPECT_EQ(Region(ReadPngPixels(snap), 640, box.BoxLeft, box.BoxTop, box.BoxRight, box.BoxBottom),
            Region(ref->platform.video.pixels, 640, box.BoxLeft, box.BoxTop, box.BoxRight,
                   box.BoxBottom));
}

TEST_F(LiveTextTest, HelpBoxSnapshotShowsTheBoxOverTheWindow) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  const std::string snap = dir_ + "/help.png";
  auto s = NewSession("<F1><snap " + snap + ">x<Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
  const Pixels frame = ReadPngPixels(snap);
  // The size is checked before Region cuts a rectangle out of the frame by its 640-pixel rows.
  ASSERT_EQ(frame.size(), 640u * 350u);
  // The box covers the screen's middle; once closed, the window is back.
  EXPECT_NE(Region(frame, 640, 200, 100, 440, 250),
            Region(s->platform.video.pixels, 640, 200, 100, 440, 250));
  EXPECT_EQ(Window(*s), Expected(Rows(1, 5)));
}

TEST_F(LiveTextTest, HintsFollowTheModeByte) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  struct ModeCase {
    int mode;
    bool hints;
    uint8_t speed;
  };
  // Modes 20, 21 and 255 give the same result, hints with speed 10, while mode 10 gives hints with
  // speed 0. Speed 10 alone does not start the scrolling here: the first page is still up when Esc
  // closes the viewer.
  const ModeCase cases[] = {
      {0, false, 0}, {10, true, 0}, {20, true, 10}, {21, true, 10}, {255, true, 10}};
  for (const ModeCase& c : cases) {
    auto s = NewSession("<Esc>");
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT", c.mode)) << c.mode;
    EXPECT_EQ(s->livetext.ShowHints, c.hints) << c.mode;
    EXPECT_EQ(s->livetext.Speed, c.speed) << c.mode;
    EXPECT_EQ(Window(*s), Expected(Rows(1, 5))) << c.mode;  // no auto scroll
    EXPECT_TRUE(s->livetext.Closed);
  }
}

}  // namespace
}  // namespace talpa::lttest
