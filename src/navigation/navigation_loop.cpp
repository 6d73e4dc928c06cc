// The navigation loop and its two dispatch tables, by pointer and by key.
#include "navigation/navigation_loop.h"

#include <string>

#include "navigation/find.h"
#include "navigation/menu_box.h"
#include "navigation/menu_commands.h"
#include "navigation/navigation_session.h"
#include "navigation/resume.h"
#include "platform/input/bios_keys.h"
#include "script/play_screen.h"

namespace talpa {

namespace {

// A value that ReplaysScreen accepts, so the first pass plays the opening screen before any menu
// has been shown.
constexpr int16_t kStartChoice = menu_item::kNext;
constexpr int16_t kAfterMove = menu_item::kMove;
constexpr int16_t kNoReplay = menu_item::kNoReplay;
constexpr int16_t kQuitItem = menu_item::kQuit;
constexpr uint8_t kF1 = scan::kF1;  // also the ";" key

// Menu items run from 1 to 9. A click that hit no item (0) and the no-replay mark (100) both fall
// to kNone.
NavAction ActionForItem(int16_t item) {
  switch (item) {
    case menu_item::kHelp:
      return NavAction::kHelp;
    case menu_item::kBack:
      return NavAction::kBack;
    case menu_item::kNext:
      return NavAction::kNext;
    case menu_item::kMove:
      return NavAction::kMove;
    case menu_item::kResume:
      return NavAction::kResume;
    case menu_item::kAuto:
      return NavAction::kAuto;
    case menu_item::kGoto:
      return NavAction::kGoto;
    case menu_item::kFind:
      return NavAction::kFind;
    case menu_item::kQuit:
      return NavAction::kQuit;
    default:
      return NavAction::kNone;
  }
}

// Only capitals match. SelectMenuItem has already upper-cased LastKey, so a typed "n" arrives here
// as "N".
NavAction ActionForKey(uint8_t key) {
  switch (key) {
    case 'H':
    case kF1:
      return NavAction::kHelp;
    case 'B':
      return NavAction::kBack;
    case 'N':
    case ' ':  // the "next" key of every slide show
      return NavAction::kNext;
    case 'M':
      return NavAction::kMove;
    case 'R':
      return NavAction::kResume;
    case 'A':
      return NavAction::kAuto;
    case 'G':
      return NavAction::kGoto;
    case 'F':
    case 'S':
      return NavAction::kFind;
    case 'Q':
      return NavAction::kQuit;
    default:
      return NavAction::kNone;
  }
}

// Carries out the action; true when the viewer confirmed Quit.
bool Perform(NavigationSession& s, NavAction action) {
  NavigationState& nav = s.nav;
  switch (action) {
    case NavAction::kHelp:
      ShowHelp(s);
      break;
    case NavAction::kBack:
      // 0 is pulled back to 1 at the top of the loop.
      nav.CurrentScreen = static_cast<uint8_t>(nav.CurrentScreen - 1);
      break;
    case NavAction::kNext:
      // Without the guard, 255 would wrap to 0 and be clamped to the first screen. Past the end of
      // the list the clamp holds the last one: with 20 screens, 20 becomes 21 and then 20 again.
      if (nav.CurrentScreen < 255) ++nav.CurrentScreen;
      break;
    case NavAction::kMove:
      MoveMenuBox(s);
      // When Move is chosen by key, MenuChoice is still kNone, which would replay the screen.
      // Setting it here makes key and click alike reopen the menu without a replay.
      nav.MenuChoice = kAfterMove;
      break;
    case NavAction::kResume:
      ResumeFromFile(s);
      break;
    case NavAction::kAuto:
      AutoDemonstration(s);
      break;
    case NavAction::kGoto:
      GotoScreen(s);
      break;
    case NavAction::kFind:
      FindPhrase(s);
      break;
    case NavAction::kQuit:
      return ConfirmQuit(s);
    case NavAction::kNone:
      break;
  }
  return false;
}

const char* ActionName(NavAction action) {
  switch (action) {
    case NavAction::kHelp:
      return "Help";
    case NavAction::kBack:
      return "Back";
    case NavAction::kNext:
      return "Next";
    case NavAction::kMove:
      return "Move";
    case NavAction::kResume:
      return "Resume";
    case NavAction::kAuto:
      return "Auto";
    case NavAction::kGoto:
      return "Goto";
    case NavAction::kFind:
      return "Find";
    case NavAction::kQuit:
      return "Quit";
    case NavAction::kNone:
      // The empty name tells ChoiceWords to leave off the ": name" ending.
      break;
  }
  return "";
}

// What the viewer did at the menu, for the transcript: "chose Next",
// "pressed N: Next", "pressed Z".
std::string ChoiceWords(bool left_click, int16_t menu_choice, uint8_t key, uint8_t kind,
                        NavAction action) {
  const std::string name = ActionName(action);
  if (left_click) {
    if (menu_choice == menu_item::kNone) return "clicked outside the menu";
    return "chose " + name;
  }
  std::string pressed;
  // The kind is tested before the character because F1's code is also that of ";". The same byte
  // reads "F1" when extended and ";" when typed.
  if (kind == key_kind::kExtended) {
    pressed = key == kF1 ? "F1" : "an extended key";
  } else if (key == ' ') {
    pressed = "Space";
  } else if (key > ' ' && key < 0x7F) {
    pressed = std::string(1, static_cast<char>(key));
  } else {
    // Control codes and bytes from 0x7F up are written as numbers, so Enter gives "key 13".
    pressed = "key " + std::to_string(key);
  }
  return "pressed " + pressed + (name.empty() ? "" : ": " + name);
}

}  // namespace

NavAction ChooseAction(bool left_click, int16_t menu_choice, uint8_t last_key) {
  // A click settles the matter alone: one outside the items gives kNone, whatever LastKey holds.
  return left_click ? ActionForItem(menu_choice) : ActionForKey(last_key);
}

bool ReplaysScreen(int16_t menu_choice) {
  // kNone does replay, so leaving the menu with a key that has no action plays the current screen
  // again.
  return menu_choice != kNoReplay && menu_choice != kAfterMove;
}

uint8_t ClampScreen(int screen, int screen_count) {
  // The upper bound goes first so that the lower one wins: with a count of 0, screen 5 becomes 0
  // and then 1.
  if (screen > screen_count) screen = screen_count;
  if (screen < 1) screen = 1;
  return static_cast<uint8_t>(screen);
}

// Each pass uses the MenuChoice left by the pass before to decide on a replay, then lets the menu
// set it anew. The loop returns only on a confirmed Quit; an exception such as RunEnd passes
// through to RunPresentation.
void NavigationLoop(NavigationSession& s, uint8_t first_screen) {
  NavigationState& nav = s.nav;
  InputState& in = s.input;
  nav.MenuChoice = kStartChoice;
  nav.CurrentScreen = first_screen;
  // Set once, outside the loop, so a box the viewer has moved reopens where it was left.
  // OpenMenuBox pushes the 0 down below the status line.
  nav.MenuBox.MenuX = 0;
  nav.MenuBox.MenuY = 0;
  for (;;) {
    // This must come before the list is indexed: Back can leave 0 and Next can leave one past the
    // count, and entry 0 of ScreenList is not used.
    nav.CurrentScreen = ClampScreen(nav.CurrentScreen, nav.ScreenCount);
    s.script.reader.ScreenName = nav.ScreenList[nav.CurrentScreen].view();
    if (ReplaysScreen(nav.MenuChoice)) PlayScreen(s, "");
    ShowMainMenu(s);
    // A right click means Quit. SelectMenuItem left it with the key "Z", which has no action, so
    // it is recast as a left click on the Quit item for ChooseAction and the transcript.
    if (in.RightClick) {
      nav.MenuChoice = kQuitItem;
      in.LeftClick = true;
    }
    if (in.MiddleClick) ShowHelp(s);
    const NavAction action = ChooseAction(in.LeftClick, nav.MenuChoice, in.LastKey);
    // Recorded before Perform, which can overwrite MenuChoice, as Move does.
    s.gfx.words.Input(ChoiceWords(in.LeftClick, nav.MenuChoice, in.LastKey, in.KeyKind, action));
    if (Perform(s, action)) return;
  }
}

}  // namespace talpa
