// Every example command of the README works exactly as written from the
// repository root.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa {
namespace {

// The player's example lines of the README's indented code blocks, their
// comments cut off; `make` lines and the syntax line are not examples to run.
std::vector<std::string> PlayerExamples() {
  std::istringstream readme(test::ReadFile(std::string(TALPA_SOURCE_DIR) + "/README.md"));
  std::vector<std::string> commands;
  std::string line;
  while (std::getline(readme, line)) {
    if (line.rfind("    ", 0) != 0) continue;
    std::string command = line.substr(4);
    if (command.rfind("build/talpa", 0) != 0 &&
        command.rfind("cd demo && ../build/talpa", 0) != 0) {
      continue;
    }
    if (const std::size_t hash = command.find("  #"); hash != std::string::npos) {
      command.erase(hash);
    }
    while (!command.empty() && command.back() == ' ') command.pop_back();
    commands.push_back(command);
  }
  return commands;
}

TEST(Readme, EveryPlayerExampleWorksFromTheRepositoryRoot) {
  const std::vector<std::string> commands = PlayerExamples();
  ASSERT_GE(commands.size(), 3u);
  for (const std::string& command : commands) {
    // As a user's shell runs it, with the binary under test for build/talpa.
    std::string run = command;
    for (const std::string written : {"../build/talpa", "build/talpa"}) {
      if (const std::size_t at = run.find(written); at != std::string::npos) {
        run.replace(at, written.size(), TALPA_BINARY);
        break;
      }
    }
    const auto r = test::RunCommand("/bin/sh", {"-c", run}, TALPA_SOURCE_DIR);
    EXPECT_EQ(r.exit_code, 0) << command << "\n" << r.err;
    EXPECT_EQ(r.err.find("talpa:"), std::string::npos) << command << "\n" << r.err;
  }
}

}  // namespace
}  // namespace talpa
