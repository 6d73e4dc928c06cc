// The Quit question.
#include "navigation/menu_commands.h"
#include "navigation/navigation_session.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

// Answers true only when LastKey is 'Y' after the prompt; any other value there, Esc included,
// means no.
bool ConfirmQuit(NavigationSession& s) {
  FlushInput(s);
  ClearMessageLines(s);
  AddMessageLine(s, "Quit? (y/n)");
  PromptAccept(s, -1, -1);
  return s.input.LastKey == 'Y';
}

}  // namespace talpa
