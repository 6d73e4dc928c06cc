#pragma once
// The menu commands Help, Auto, Goto and Quit.

namespace talpa {

struct Session;

// The help page; leaves `MenuChoice` at 100 (no replay).
void ShowHelp(Session& s);
// The self-running demonstration; leaves `MenuChoice` at 100.
void AutoDemonstration(Session& s);
// Asks for the pause after each screen and sets `AutoTicks`.
void AskDisplayTime(Session& s);
// Plays the screens after the current one in turn, wrapping, until a key or click.
void RunAutoDemo(Session& s);
// Plays the goto screen and reads a screen number on the status line.
void GotoScreen(Session& s);
// "Quit? (y/n)": true for yes.
bool ConfirmQuit(Session& s);

}  // namespace talpa
