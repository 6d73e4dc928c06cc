#pragma once
// Test helpers: a fresh headless session, and running the talpa binary.

#include <memory>
#include <string>
#include <vector>

#include "program/options.h"
#include "program/session.h"

namespace talpa::test {

// A fresh session on the headless backend (no window, virtual clock).
// `keys` is scripted input in the --keys syntax.
std::unique_ptr<Session> MakeTestSession(Options options = {}, const std::string& keys = "");

struct RunResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs the talpa binary with `args` in directory `cwd` (no shell involved).
RunResult RunTalpa(const std::vector<std::string>& args, const std::string& cwd = ".");
// Runs any program by path the same way.
RunResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd = ".");
// The path of an authoring tool of this build (e.g. "talpa-picture").
std::string ToolPath(const std::string& name);

// A fresh empty directory under the test temp dir, removed by the caller or left for inspection.
std::string MakeTempDir(const std::string& tag);
// A copy of the bundled demo in a fresh temp dir (its folder "demo"), without
// the resume file a run in the source folder leaves.
std::string CopyOfDemo(const std::string& tag);
// Keys that walk the demo from its first screen to the end: every screen,
// the voice screen's chime and speech skipped, the hot spot Leave, the Live
// Text window and the puzzle given up, then quit.
std::string DemoWalkKeys();
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

}  // namespace talpa::test
