// A stop signal ends a run, or a check, at once, whatever it is doing: in
// the middle of a script of millions of drawing lines, or of a check that
// looks up a file for every line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {
namespace {

struct Stopped {
  bool exited = false;  // on its own, within the bound
  int status = -1;
  double ms = 0;  // from the signal to the end of the process
  std::string out;
  std::string err;
};

// Starts the binary in `dir` (with its own TMPDIR), sends `sig` after
// `after_ms` and waits at most `bound_ms` for it to end.
Stopped StopMidway(const std::vector<std::string>& args, const std::string& dir, int sig,
                   int after_ms = 500, int bound_ms = 2000) {
  std::filesystem::create_directories(dir + "/tmp");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::chdir(dir.c_str());
    ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    ::freopen("out.txt", "w", stdout);
    ::freopen("err.txt", "w", stderr);
    std::vector<char*> argv = {const_cast<char*>(TALPA_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TALPA_BINARY, argv.data());
    ::_exit(127);
  }
  Stopped s;
  if (pid < 0) return s;
  std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
  const auto sent = std::chrono::steady_clock::now();
  ::kill(pid, sig);
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      s.exited = true;
      break;
    }
    if (std::chrono::steady_clock::now() - sent > std::chrono::milliseconds(bound_ms)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
  if (!s.exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  s.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  s.out = ReadFile(dir + "/out.txt");
  s.err = ReadFile(dir + "/err.txt");
  return s;
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

bool Empty(const std::string& dir) {
  return std::filesystem::is_empty(dir);
}

// Two million full-screen fills (27 MB) take seconds to play, and read no input.
std::string BusyPresentation(const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  WriteFile(dir + "/BUSY.SCR", Repeated("RF0 0 639 349\r", 2'000'000));
  return dir;
}

// Every line names a picture that is not there, in a folder of many files.
std::string LookupPresentation(const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  for (int i = 0; i < 1000; ++i) WriteFile(dir + "/F" + std::to_string(i) + ".DAT", "");
  WriteFile(dir + "/LOOK.SCR", Repeated("H NOPE.PCX\r", 1'000'000));
  return dir;
}

TEST(StopSignal, EndsABusyRunThroughTheOneExit) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string dir = BusyPresentation("stop-busy");
    const Stopped s = StopMidway({"--headless", "BUSY.SCR"}, dir, sig);
    ASSERT_TRUE(s.exited) << "still running " << s.ms << " ms after the signal";
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_NE(s.out.find("TALPA"), std::string::npos) << "the banner: the one exit";
    EXPECT_TRUE(Empty(dir + "/tmp"));
    std::filesystem::remove_all(dir);
  }
}

TEST(StopSignal, EndsACheckWithWhatItFoundAndAStatusNotZero) {
  struct Case {
    const char* name;
    std::string (*make)(const std::string&);
    const char* first;
    bool findings;  // the lines checked before the signal found something
  };
  const Case cases[] = {
      {"drawing", BusyPresentation, "BUSY.SCR", false},
      {"lookups", LookupPresentation, "LOOK.SCR", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = c.make("stop-check");
    const Stopped s = StopMidway({"--check", c.first}, dir, SIGTERM, 300);
    ASSERT_TRUE(s.exited) << "still running " << s.ms << " ms after the signal";
    EXPECT_EQ(s.status, 1) << s.err;
    EXPECT_NE(s.err.find("stopped by a signal"), std::string::npos) << s.err;
    // What was found up to the signal is reported, a whole line each.
    if (c.findings) {
      EXPECT_NE(s.out.find(std::string(c.first) + ":1: picture NOPE.PCX not found\n"),
                std::string::npos)
          << s.out.substr(0, 200);
    }
    EXPECT_TRUE(s.out.empty() || s.out.back() == '\n');
    EXPECT_TRUE(Empty(dir + "/tmp"));
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace talpa::test
