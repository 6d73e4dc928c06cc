// A run ended from outside (SIGTERM, SIGINT, SIGHUP) ends as Quit does: the
// resume file holds the screen shown, the banner is printed, the status is 0.
// And Space in the menu box is Next.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "nav_fixture.h"

namespace talpa::navtest {
namespace {

class OutsideEndTest : public NavTest {};

TEST_F(OutsideEndTest, SpaceInTheMenuIsNext) {
  const struct {
    const char* keys;
    const char* resume;
  } cases[] = {
      {"  <Esc>y", "3\r\n"},
      {" N <Esc>y", "4\r\n"},
      {"     Qy", "5\r\n"},  // past the last screen as N is
  };
  for (const auto& c : cases) {
    WritePresentation(5);
    std::filesystem::remove(dir_ + "/resume");
    const Run run = RunKeys(c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.keys;
    EXPECT_EQ(Read("resume"), c.resume) << c.keys;
  }
}

// Starts the binary headless in `dir` with the keys, waiting for more input
// for ever; its output goes to `out`.
pid_t StartWaiting(const std::string& dir, const std::string& keys, const std::string& out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    // The virtual clock runs fast: neither --linger nor --max-time may end it first.
    const char* argv[] = {TALPA_BINARY, "--headless", "--linger",   "86400000", "--max-time",
                          "4000000000", "--keys",     keys.c_str(), nullptr};
    ::execv(TALPA_BINARY, const_cast<char* const*>(argv));
    ::_exit(127);
  }
  return pid;
}

TEST_F(OutsideEndTest, StopSignalWritesResumeAndEndsWithTheBanner) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    WritePresentation(5);
    std::filesystem::remove(dir_ + "/resume");
    const std::string out = dir_ + "/out.txt";
    const pid_t pid = StartWaiting(dir_, "NN", out);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ::kill(pid, sig);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed it";
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
    EXPECT_EQ(Read("resume"), "3\r\n") << sig << test::ReadFile(out);
    EXPECT_NE(test::ReadFile(out).find("presentation player"), std::string::npos) << sig;
  }
}

}  // namespace
}  // namespace talpa::navtest
