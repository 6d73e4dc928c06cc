// The input poll: keys, clicks, pointer moves, clamping, flush and wait.
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace talpa {
namespace {

using uitest::PollUntilInput;
using uitest::SessionInMode;

// Runs with and without a mouse. An empty poll must report key 255 and kind 0 and leave the
// pointer alone.
TEST(PollInput, NothingWaitingLeavesEverythingClear) {
  for (bool no_mouse : {true, false}) {
    auto s = SessionInMode(16, "", no_mouse);
    s->pointer.PointerX = 100;
    s->pointer.PointerY = 50;
    // The mouse device is put where the pointer already is; otherwise the poll with a mouse could
    // take the difference for a move.
    s->platform.devices.mouse.x = 100;
    s->platform.devices.mouse.y = 50;
    const uint64_t before = NowMs(s->platform);
    PollInput(*s);
    EXPECT_EQ(s->input.LastKey, 255);
    EXPECT_EQ(s->input.KeyKind, 0);
    EXPECT_FALSE(s->input.LeftClick || s->input.RightClick || s->input.MiddleClick);
    EXPECT_EQ(s->pointer.PointerX, 100);
    EXPECT_EQ(s->pointer.PointerY, 50);
    EXPECT_GT(NowMs(s->platform), before);  // an empty poll lets time pass
  }
}

// One key press and what a poll must make of it. A kind of 1 marks a plain character and 2 an
// extended key, whose last_key is then its scan code. The name becomes part of the test name, so
// it must be unique and hold only letters, digits and underscores.
struct KeyCase {
  const char* name;
  int mode;
  const char* keys;
  int start_x, start_y;
  int last_key, kind;
  bool left, right;
  int x, y;
};

// Arrows step by one, while digits act like a keypad with steps of 12 across and 8 down: 1 takes
// (100, 100) to (88, 108). In mode 25, keys that go right step by two, but those that go left by
// one. Results are clamped to the screen: from (635, 345) digit 3 would reach (647, 353) and stops
// at (639, 349). Code 72 moves only as an extended key, since as a character it is the letter H,
// whereas 49 moves as either kind.
const KeyCase kKeys[] = {
    {"letter", 16, "a", 100, 100, 'a', 1, false, false, 100, 100},
    {"enter_is_left_click", 16, "<Enter>", 100, 100, 13, 1, true, false, 100, 100},
    {"esc_is_right_click", 16, "<Esc>", 100, 100, 27, 1, false, true, 100, 100},
    {"up", 16, "<Up>", 100, 100, 72, 2, false, false, 100, 99},
    {"down", 16, "<Down>", 100, 100, 80, 2, false, false, 100, 101},
    {"left", 16, "<Left>", 100, 100, 75, 2, false, false, 99, 100},
    {"right", 16, "<Right>", 100, 100, 77, 2, false, false, 101, 100},
    {"home", 16, "<Home>", 100, 100, 71, 2, false, false, 99, 99},
    {"pgup", 16, "<PgUp>", 100, 100, 73, 2, false, false, 101, 99},
    {"end", 16, "<End>", 100, 100, 79, 2, false, false, 99, 101},
    {"pgdn", 16, "<PgDn>", 100, 100, 81, 2, false, false, 101, 101},
    {"mode25_right_two", 25, "<Right>", 100, 100, 77, 2, false, false, 102, 100},
    {"mode25_pgup_two", 25, "<PgUp>", 100, 100, 73, 2, false, false, 102, 99},
    {"mode25_pgdn_two", 25, "<PgDn>", 100, 100, 81, 2, false, false, 102, 101},
    {"mode25_left_one", 25, "<Left>", 100, 100, 75, 2, false, false, 99, 100},
    {"mode25_home_one", 25, "<Home>", 100, 100, 71, 2, false, false, 99, 99},
    {"mode23_right_one", 23, "<Right>", 100, 100, 77, 2, false, false, 101, 100},
    {"digit1", 16, "1", 100, 100, '1', 1, false, false, 88, 108},
    {"digit2", 16, "2", 100, 100, '2', 1, false, false, 100, 108},
    {"digit3", 16, "3", 100, 100, '3', 1, false, false, 112, 108},
    {"digit4", 16, "4", 100, 100, '4', 1, false, false, 88, 100},
    {"digit5", 16, "5", 100, 100, '5', 1, false, false, 100, 100},
    {"digit6", 16, "6", 100, 100, '6', 1, false, false, 112, 100},
    {"digit7", 16, "7", 100, 100, '7', 1, false, false, 88, 92},
    {"digit8", 16, "8", 100, 100, '8', 1, false, false, 100, 92},
    {"digit9", 16, "9", 100, 100, '9', 1, false, false, 112, 92},
    {"digit0_nothing", 16, "0", 100, 100, '0', 1, false, false, 100, 100},
    {"extended_code_of_a_digit", 16, "<ext 49>", 100, 100, 49, 2, false, false, 88, 108},
    {"letter_H_is_no_arrow", 16, "H", 100, 100, 'H', 1, false, false, 100, 100},
    {"digit4_clamps_at_0", 16, "4", 5, 100, '4', 1, false, false, 0, 100},
    {"digit8_clamps_at_0", 16, "8", 100, 3, '8', 1, false, false, 100, 0},
    {"home_at_origin", 16, "<Home>", 0, 0, 71, 2, false, false, 0, 0},
    {"right_clamps_at_max", 16, "<Right>", 639, 349, 77, 2, false, false, 639, 349},
    {"digit3_clamps_at_max", 16, "3", 635, 345, '3', 1, false, false, 639, 349},
    {"text_mode3_digit_stays", 3, "4", 40, 12, '4', 1, false, false, 40, 12},
    {"text_mode3_arrow_moves", 3, "<Left>", 40, 12, 75, 2, false, false, 39, 12},
    {"mode4_digit_moves", 4, "6", 40, 12, '6', 1, false, false, 52, 12},
};

// Carries no state of its own; each row of kKeys gets a fresh session in the test body.
class KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, PollReportsKeyAndMovesPointer) {
  const KeyCase& c = GetParam();
  auto s = SessionInMode(c.mode, c.keys);
  // Step size and clamping depend on the mode, so the expected positions mean nothing if another
  // mode was set.
  ASSERT_EQ(s->display.VideoMode, c.mode);
  s->pointer.PointerX = static_cast<int16_t>(c.start_x);
  s->pointer.PointerY = static_cast<int16_t>(c.start_y);
  ASSERT_TRUE(PollUntilInput(*s));
  EXPECT_EQ(s->input.LastKey, c.last_key);
  EXPECT_EQ(s->input.KeyKind, c.kind);
  EXPECT_EQ(s->input.LeftClick, c.left);
  EXPECT_EQ(s->input.RightClick, c.right);
  EXPECT_FALSE(s->input.MiddleClick);
  EXPECT_EQ(s->pointer.PointerX, c.x);
  EXPECT_EQ(s->pointer.PointerY, c.y);
  // The kit's current position follows the pointer when it moved.
  if (c.x != c.start_x || c.y != c.start_y) {
    EXPECT_EQ(GfxGetX(s->gfx), c.x);
    EXPECT_EQ(GfxGetY(s->gfx), c.y);
  }
  // The next poll clears everything again.
  PollInput(*s);
  EXPECT_EQ(s->input.LastKey, 255);
  EXPECT_FALSE(s->input.LeftClick || s->input.RightClick);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Mode 7 is reached by asking for mode 3 on a Hercules adapter after starting in mode 11. That
// takes a second mode change, which the key table cannot express. As in mode 3, a digit is
// reported as a key but does not move the pointer.
TEST(PollInput, TextMode7DigitsDoNotMove) {
  auto s = SessionInMode(11, "6", true, Adapter::kHerc);
  ASSERT_TRUE(SetVideoMode(*s, 3));
  ASSERT_EQ(s->display.VideoMode, 7);
  s->pointer.PointerX = 10;
  s->pointer.PointerY = 10;
  ASSERT_TRUE(PollUntilInput(*s));
  EXPECT_EQ(s->input.LastKey, '6');
  EXPECT_EQ(s->pointer.PointerX, 10);
}

// Has no field for the key kind because a mouse event leaves it at 0. That is how a left click,
// which reports 13, can be told from a pressed Enter, which reports 13 with kind 1.
struct MouseCase {
  const char* name;
  const char* keys;
  int last_key;
  bool left, right, middle;
  int x, y;
};

// The third number of a buttons entry is the state of the buttons as bits. A state of 1 is a left
// click, but 3 and 7 raise no flag although they include that bit: the whole value is matched, not
// the single bits. The pointer still follows the mouse in those rows.
const MouseCase kMouse[] = {
    {"left_click", "<click 10 20>", 13, true, false, false, 10, 20},
    {"right_click", "<rclick 30 40>", 27, false, true, false, 30, 40},
    {"middle_click", "<mclick 50 60>", 255, false, false, true, 50, 60},
    {"both_buttons_nothing", "<buttons 70 80 3>", 255, false, false, false, 70, 80},
    {"all_buttons_nothing", "<buttons 70 80 7>", 255, false, false, false, 70, 80},
    {"move_only", "<move 5 6>", 255, false, false, false, 5, 6},
};

class MouseTest : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseTest, ExactButtonStatesRaiseFlags) {
  const MouseCase& c = GetParam();
  auto s = SessionInMode(16, c.keys, /*no_mouse=*/false);
  // Makes sure that the session found a mouse before its events are judged.
  ASSERT_GT(s->pointer.MouseButtons, 0);
  ASSERT_TRUE(PollUntilInput(*s));
  EXPECT_EQ(s->input.LastKey, c.last_key);
  EXPECT_EQ(s->input.KeyKind, 0);
  EXPECT_EQ(s->input.LeftClick, c.left);
  EXPECT_EQ(s->input.RightClick, c.right);
  EXPECT_EQ(s->input.MiddleClick, c.middle);
  EXPECT_EQ(s->pointer.PointerX, c.x);
  EXPECT_EQ(s->pointer.PointerY, c.y);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseTest, testing::ValuesIn(kMouse),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PollInput, KeyTakesPrecedenceOverMouse) {
  auto s = SessionInMode(16, "", /*no_mouse=*/false);
  // Key and button are set on the devices directly, not through the script, so that both are
  // waiting at the same poll. The first poll reports the key alone; the button is still down, so
  // the second reports the click and nothing is lost.
  s->platform.devices.keyboard.PushChar('k');
  s->platform.devices.mouse.buttons = 1;
  PollInput(*s);
  EXPECT_EQ(s->input.LastKey, 'k');
  EXPECT_FALSE(s->input.LeftClick);
  PollInput(*s);
  EXPECT_TRUE(s->input.LeftClick);
  EXPECT_EQ(s->input.LastKey, 13);
}

// The click comes first in the script but is passed over, so the first input seen is the x behind
// it.
TEST(PollInput, WithoutMouseClicksAreNotSeen) {
  auto s = SessionInMode(16, "<click 10 20>x", /*no_mouse=*/true);
  ASSERT_TRUE(PollUntilInput(*s));
  EXPECT_EQ(s->input.LastKey, 'x');
  EXPECT_FALSE(s->input.LeftClick);
}

TEST(FlushInput, WaitsWhileButtonHeld) {
  // The button goes down at (50, 50) and nothing changes for 200 ms until the move. FlushInput
  // must keep polling through that time, or the held button would be seen as a new click by the
  // next poll.
  auto s = SessionInMode(16, "<buttons 50 50 1><wait 200><move 60 61>", /*no_mouse=*/false);
  ASSERT_TRUE(PollUntilInput(*s));
  ASSERT_TRUE(s->input.LeftClick);
  const uint64_t pressed_at = NowMs(s->platform);
  FlushInput(*s);
  EXPECT_FALSE(s->input.LeftClick);
  EXPECT_EQ(s->input.LastKey, 255);
  // The pointer ends at the position of the last event, so moves made during the flush are kept
  // even though clicks and keys are dropped.
  EXPECT_EQ(s->pointer.PointerX, 60);
  EXPECT_EQ(s->pointer.PointerY, 61);
  EXPECT_GE(NowMs(s->platform), pressed_at + 200);
}

TEST(FlushInput, DiscardsWaitingKeysButNotLaterOnes) {
  auto s = SessionInMode(16, "<click 5 5>z", /*no_mouse=*/false);
  ASSERT_TRUE(PollUntilInput(*s));
  ASSERT_TRUE(s->input.LeftClick);
  // The q is already in the keyboard buffer when the flush starts, so it is thrown away. The z is
  // still to come from the script and must arrive at the poll after the flush.
  s->platform.devices.keyboard.PushChar('q');
  FlushInput(*s);
  EXPECT_EQ(s->input.LastKey, 255);
  EXPECT_TRUE(s->platform.devices.keyboard.bytes.empty());
  ASSERT_TRUE(PollUntilInput(*s));
  EXPECT_EQ(s->input.LastKey, 'z');
}

TEST(WaitForKey, EndsOnKeyOrClickButNotMiddle) {
  struct Case {
    const char* keys;
    int last_key;
  };
  // A middle click leaves the key at 255, so the wait goes on to the q behind it. Left and right
  // clicks end it through their codes 13 and 27, and an extended key such as Up ends it as well.
  const Case cases[] = {
      {"<mclick 5 5>q", 'q'}, {"<click 5 5>", 13}, {"<rclick 5 5>", 27}, {"<Up>", 72}};
  for (const Case& c : cases) {
    auto s = SessionInMode(16, c.keys, /*no_mouse=*/false);
    WaitForKey(*s);
    EXPECT_EQ(s->input.LastKey, c.last_key) << c.keys;
  }
}

// The justification is held in three places: the input state, the drawing kit and its fonts.
// SetJustify has to change them together, or text would be placed by other values than the ones
// remembered.
TEST(SetJustify, RemembersAndSetsBothJustifications) {
  auto s = SessionInMode(16);
  SetJustify(*s, 1, -1);
  EXPECT_EQ(s->input.JustifyX, 1);
  EXPECT_EQ(s->input.JustifyY, -1);
  EXPECT_EQ(s->gfx.justify_x, 1);
  EXPECT_EQ(s->gfx.justify_y, -1);
  EXPECT_EQ(s->gfx.fonts.justify_x, 1);
  EXPECT_EQ(s->gfx.fonts.justify_y, -1);
}

TEST(DrawState, SaveAndRestoreRoundTrip) {
  auto s = SessionInMode(16);
  GfxSetColor(s->gfx, 9);
  SetJustify(*s, 1, 0);
  s->pointer.PointerX = 17;
  s->pointer.PointerY = 23;
  DrawState d;
  SaveDrawState(*s, d);
  // Each saved value is changed before the restore, so one that is not put back is noticed.
  GfxSetColor(s->gfx, 2);
  SetJustify(*s, -1, -1);
  s->pointer.PointerX = 1;
  s->pointer.PointerY = 2;
  RestoreDrawState(*s, d);
  EXPECT_EQ(GfxGetColor(s->gfx), 9);
  EXPECT_EQ(s->input.JustifyX, 1);
  EXPECT_EQ(s->input.JustifyY, 0);
  EXPECT_EQ(s->pointer.PointerX, 17);
  // The test sets only the pointer, never the kit's position, so the restore itself must move the
  // kit to the pointer.
  EXPECT_EQ(GfxGetX(s->gfx), 17);
  EXPECT_EQ(GfxGetY(s->gfx), 23);
}

}  // namespace
}  // namespace talpa
