// The help page: a fixed message box over the screen, closed by any key.
#include <array>
#include <string_view>

#include "navigation/menu_commands.h"
#include "navigation/navigation_session.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

// These texts are copied into the message lines, shown centred until PromptKey returns, and
// followed by a menu choice that prevents a replay of the screen.
constexpr std::array<std::string_view, 13> kHelpLines = {
    "HELP:",
    "Press first letter or use mouse.",
    "BACK - To view previous screen",
    "MOVE - To relocate the menu",
    "RESUME - Continue from where you",
    "left previous session",
    "AUTO - Automatically repeating",
    "demonstration mode",
    "GOTO - Goto a specific screen",
    "SEARCH - Automated Index:",
    "find specific word or phrase",
    "QUIT - Exit to DOS",
    "[Esc]=QUIT (or stop Live Text)",
};

}  // namespace

void ShowHelp(NavigationSession& s) {
  ClearMessageLines(s);
  s.status.CenterMessages = true;
  // Text starts at MessageLines[1], so the 13 entries fill 1 to 13; a longer list needs a slot for
  // its size plus one.
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) s.status.MessageLines[i + 1] = kHelpLines[i];
  PromptKey(s, -1, -1);
  FlushInput(s);
  s.nav.MenuChoice = menu_item::kNoReplay;
}

}  // namespace talpa
