#pragma once
// A stop signal is otherwise seen only where input is read; a loop that runs
// long without reading any (a script of millions of lines, an export) asks
// here too, so that the run ends within moments of the signal.

namespace talpa {

struct Platform;

// Ends the run through `EndRun`, as a closed window does, once a stop signal
// has arrived. Cheap enough for every line of a script.
void EndRunIfStopped(Platform& p);

}  // namespace talpa
