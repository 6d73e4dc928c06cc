#pragma once
// How many processor cores this process may run on, and whether it may
// start threads on them.

namespace talpa {

// At least 1.
unsigned UsableCores();
// Whether this build can start threads at all (the browser build cannot):
// pools then do their work on the caller's thread.
bool ThreadsAvailable();
// Threads worth writing files on beside the caller's: one for each other
// core, fewer on Windows, where each file takes many calls into the system
// that queue there (under Wine at its one server) and more threads only wait.
unsigned FileWriterThreads();

}  // namespace talpa
