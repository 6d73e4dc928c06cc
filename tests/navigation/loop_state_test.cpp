// The loop's state machine: the two dispatch tables, the replay rule and the
// clamping of the current screen; the number conversion of Res and Auto.
#include <cstdint>
#include <optional>

#include "nav_fixture.h"
#include "navigation/navigation_loop.h"
#include "navigation/resume.h"

namespace talpa::navtest {
namespace {

// Checks the loop's decisions as plain functions, with no session or screen. ChooseAction turns
// what closed the menu into an action, using the item number after a click and the key otherwise.
// ReplaysScreen and ClampScreen then settle whether the screen plays again and which number it
// has, and ConvertNumberText reads the numbers typed for Res and Auto.
TEST(NavigationLoopState, PointerChoicesByItem) {
  // The index is the item number, counted from 1 in the order in which the menu draws its labels;
  // 0 and 10 lie just outside.
  const NavAction by_item[] = {NavAction::kNone, NavAction::kHelp, NavAction::kBack,
                               NavAction::kNext, NavAction::kMove, NavAction::kResume,
                               NavAction::kAuto, NavAction::kGoto, NavAction::kFind,
                               NavAction::kQuit, NavAction::kNone};
  for (int item = 0; item <= 10; ++item) {
    // The key is ignored when the menu closed with a click.
    EXPECT_EQ(ChooseAction(true, static_cast<int16_t>(item), 'N'), by_item[item]) << item;
  }
  EXPECT_EQ(ChooseAction(true, 100, 'Q'), NavAction::kNone);
  EXPECT_EQ(ChooseAction(true, -1, 13), NavAction::kNone);
}

TEST(NavigationLoopState, KeyChoices) {
  struct Case {
    uint8_t key;
    NavAction action;
  };
  // Only capitals match, since the menu upper-cases the key before it gets here; a raw 'n' does
  // nothing. 59 stands for both F1 and the semicolon. The menu leaves 'Z' after Esc or a right
  // click and 255 after a middle click, and both mean no action.
  const Case cases[] = {
      {'H', NavAction::kHelp}, {59, NavAction::kHelp},  {'B', NavAction::kBack},
      {'N', NavAction::kNext}, {'M', NavAction::kMove}, {'R', NavAction::kResume},
      {'A', NavAction::kAuto}, {'G', NavAction::kGoto}, {'F', NavAction::kFind},
      {'S', NavAction::kFind}, {'Q', NavAction::kQuit}, {'X', NavAction::kNone},
      {'Z', NavAction::kNone}, {'n', NavAction::kNone}, {255, NavAction::kNone},
      {13, NavAction::kNone},  {'1', NavAction::kNone},
  };
  for (const Case& c : cases) {
    // The item number is ignored when no click closed the menu.
    EXPECT_EQ(ChooseAction(false, 3, c.key), c.action) << int{c.key};
  }
}

TEST(NavigationLoopState, OnlyMoveAndHelpOrAutoSuppressTheReplay) {
  for (int choice : {0, 1, 2, 3, 5, 6, 7, 8, 9, 99, 101}) {
    EXPECT_TRUE(ReplaysScreen(static_cast<int16_t>(choice))) << choice;
  }
  // 4 is the Move item; 100 is what Help and Auto leave behind.
  EXPECT_FALSE(ReplaysScreen(4));
  EXPECT_FALSE(ReplaysScreen(100));
}

TEST(NavigationLoopState, CurrentScreenIsClampedWithoutWrapAround) {
  struct Case {
    int screen, count, expected;
  };
  // Numbers past the end stop at the last screen, so 6 of 5 gives 5 and not 1; zero and negative
  // ones give 1.
  const Case cases[] = {{0, 5, 1}, {1, 5, 1}, {5, 5, 5},  {6, 5, 5},       {255, 5, 5},
                        {2, 1, 1}, {0, 1, 1}, {-3, 5, 1}, {133, 132, 132}, {99999, 20, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClampScreen(c.screen, c.count), c.expected) << c.screen << " of " << c.count;
  }
}

TEST(NumberText, ConvertsAsTheScriptNumbersDo) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Leading spaces are skipped, but one character left over after the digits, even a tab, rejects
  // the whole text. The sign comes before the $, so -$10 is -16. The lowest value is written as
  // -2147483647 - 1 because 2147483648 alone does not fit an int.
  const Case cases[] = {
      {"7", 7},
      {"  12", 12},
      {"\t4", std::nullopt},  // only spaces are blanks
      {" \t4", std::nullopt},
      {"4\t", std::nullopt},
      {"+3", 3},
      {"-2", -2},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"word", std::nullopt},
      {"12x", std::nullopt},
      {"1 2", std::nullopt},
      {"$G", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertNumberText(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace talpa::navtest
