// Presentations from strangers through the binary: runs that never read
// their input still end, stop signals end a run at once, and what reaches
// the terminal cannot steer it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/output/terminal_text.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

// Runs the binary with a time bound (a hang fails the test instead of the suite).
RunResult RunBounded(std::vector<std::string> args, const std::string& cwd, int seconds = 20) {
  args.insert(args.begin(), {"-s", "KILL", std::to_string(seconds), TALPA_BINARY});
  return RunCommand("/usr/bin/timeout", args, cwd);
}

TEST(Strangers, RunsThatNeverReadTheirKeysStillEnd) {
  const std::string dir = MakeTempDir("hang");
  WriteFile(dir + "/SELF.SCR", "O4\rRF0 0 9 9\rJ SELF.SCR\r");
  WriteFile(dir + "/PING.SCR", "J PONG.SCR\r");
  WriteFile(dir + "/PONG.SCR", "D 50\rJ PING.SCR\r");
  WriteFile(dir + "/LOOP.SCR", "O2\rRF0 0 9 9\rl\r");
  WriteFile(dir + "/INC.SCR", "I INC.SCR\rO4\r");
  WriteFile(dir + "/show.cfg", "SELF.SCR\r");
  struct Case {
    const char* first;
    std::vector<std::string> extra;
    bool capped;  // ends through --max-time (one line on stderr)
  };
  const Case cases[] = {
      {"SELF.SCR", {}, true},                       // a screen that jumps to itself
      {"PING.SCR", {"--max-time", "20000"}, true},  // two that jump to each other, pausing
      {"show.cfg", {}, true},                       // the same loop from a list
      {"LOOP.SCR", {}, false},                      // l ends at the first key
      {"INC.SCR", {}, false},                       // a script that includes itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<std::string> args = {"--headless", "--keys", "nnnnnqy"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.push_back(c.first);
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunBounded(args, dir);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("--max-time") != std::string::npos, c.capped) << r.err;
    EXPECT_NE(r.out.find("TALPA"), std::string::npos);  // the banner: the one exit
    EXPECT_LT(seconds, 10.0);
  }
}

TEST(Strangers, StopSignalsEndARunThroughTheOneExit) {
  const std::string dir = MakeTempDir("signals");
  WriteFile(dir + "/SELF.SCR", "J SELF.SCR\r");
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::chdir(dir.c_str());
      ::freopen("/dev/null", "w", stdout);
      ::execl(TALPA_BINARY, TALPA_BINARY, "--headless", "--keys", "x", "--max-time", "4000000000",
              "SELF.SCR", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, sig);
    int status = 0;
    for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
    if (!WIFEXITED(status)) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(ms, 1000.0);  // generous for a loaded machine; the loop itself checks every poll
  }
}

// Every file below `dir`, name and bytes, as one text to compare.
std::string FolderDigest(const std::string& dir) {
  std::string digest;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(e.path());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    digest += n + "\n";
    if (std::filesystem::is_regular_file(n)) digest += ReadFile(n) + "\n";
  }
  return digest;
}

TEST(Strangers, AHostilePresentationTouchesNothingOutsideItsFolder) {
  const std::string root = MakeTempDir("sentinel");
  const std::string sentinel = root + "/sentinel";
  const std::string show = root + "/show";
  std::filesystem::create_directories(sentinel);
  std::filesystem::create_directories(show);
  WriteFile(sentinel + "/keep.txt", "precious");
  const std::string before = FolderDigest(sentinel);
  // Host programs by their DOS names, a climb out of the folder, an absolute
  // name, pictures and fonts named outside, and a resume it cannot reach.
  WriteFile(show + "/talpa.cfg", "A.SCR\r\n..\\sentinel\\keep.txt\r\n");
  WriteFile(show + "/A.SCR", "h RM.EXE -rf " + sentinel +
                                 "\r"
                                 "s TOUCH.EXE " +
                                 sentinel +
                                 "/new\r"
                                 "z ..\\..\\bin\\rm -rf " +
                                 sentinel +
                                 "\r"
                                 "h " +
                                 std::string("/bin/rm") + " -rf " + sentinel +
                                 "\r"
                                 "H ..\\sentinel\\keep.txt\r"
                                 "ti10 10 ..\\sentinel\\KEEP\rx\r");
  const RunResult r = RunBounded({"--headless", "--keys", "nnnqy"}, show);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(FolderDigest(sentinel), before);
  EXPECT_NE(r.err.find("not started"), std::string::npos) << r.err;  // the one line
}

TEST(Strangers, TextFromAPresentationCannotSteerTheTerminal) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"PLAIN.SCR", "PLAIN.SCR"},
      {"A\x1b]0;owned\x07.SCR", "A\\x1b]0;owned\\x07.SCR"},  // ESC and BEL
      {std::string("A\rB\0C", 5), "A\\x0dB\\x00C"},          // CR and NUL
      {"caf\xc3\xa9", "caf\xc3\xa9"},                        // valid UTF-8 stays
      {"\x82\xff", "\\x82\\xff"},                            // not UTF-8 (CP437)
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},  // a C1 control in UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.in), c.out);

  // Through the binary: --check on stdout, the missing list on stderr.
  const std::string dir = MakeTempDir("escape");
  WriteFile(dir + "/talpa.cfg", "EVIL\x1b[2J.SCR\r\n");
  const RunResult check = RunBounded({"--check"}, dir);
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("EVIL\\x1b[2J.SCR"), std::string::npos) << check.out;
  const RunResult exported = RunBounded({"--export", dir + "/out"}, dir);
  EXPECT_EQ(exported.err.find('\x1b'), std::string::npos) << exported.err;
}

}  // namespace
}  // namespace talpa::test
