#pragma once
// The menu commands Help, Auto, Goto and Quit.

namespace talpa {

struct NavigationSession;

// The help page; leaves `MenuChoice` at 100 (no replay).
void ShowHelp(NavigationSession& s);
// The self-running demonstration; leaves `MenuChoice` at 100.
void AutoDemonstration(NavigationSession& s);
// Asks for the pause after each screen and sets `AutoTicks`.
void AskDisplayTime(NavigationSession& s);
// Plays the screens after the current one in turn, wrapping, until a key or click.
void RunAutoDemo(NavigationSession& s);
// Plays the goto screen and reads a screen number on the status line.
void GotoScreen(NavigationSession& s);
// "Quit? (y/n)": true for yes.
bool ConfirmQuit(NavigationSession& s);

}  // namespace talpa
