// The system's printer on POSIX: the print spooler `lp` on PATH.

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/os/os.h"

extern char** environ;

namespace talpa::os {
namespace {

// Tries each PATH entry in order: "/usr/bin:/bin" gives "/usr/bin/lp", then "/bin/lp". Empty
// entries, which a shell would take as the current folder, are skipped.
std::optional<std::string> FindSpooler() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t sep = rest.find(':');
    const std::string_view dir = rest.substr(0, sep);
    if (!dir.empty()) {
      const std::string candidate = std::string(dir) + "/lp";
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    // The last entry has no colon. Without this break, npos + 1 would wrap to 0, nothing would be
    // removed and the loop would not end.
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return std::nullopt;
}

// The bytes go through a socket pair rather than a pipe so that a spooler
// that quits early cannot raise SIGPIPE in the player.
bool SendToSpooler(const std::string& lp, std::string_view bytes) {
  int fds[2];
  // Close-on-exec keeps the spooler from inheriting our end, which would hide the end of input
  // from it; the dup2 onto standard input yields a descriptor without that flag.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
  // The spooler's "request id is ..." would mix with the player's output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string arg0 = lp;
  char* argv[] = {arg0.data(), nullptr};
  std::fflush(nullptr);
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, lp.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    return false;
  }
  bool ok = true;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fds[0], bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    sent += static_cast<std::size_t>(n);
  }
  ::close(fds[0]);
  // Closing our end above has told the spooler that the job is complete. It is waited for even
  // after a failed send, so that no zombie stays behind.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Appends all of `bytes` or tries to put the file back to its former length: if a 100-byte file
// takes only 40 of 60 new bytes, it is cut to 100 again.
bool AppendWholly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  // -1 marks an unknown length, and the cut is then left out.
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == bytes.size();
  if (!ok && before >= 0) (void)::ftruncate(fd, before);
  // close stands first, so that && cannot skip it after a failed write.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool SystemPrinterReady() {
  return FindSpooler().has_value();
}

bool PrintRawJob(std::string_view bytes) {
  const auto lp = FindSpooler();
  return lp && SendToSpooler(*lp, bytes);
}

}  // namespace talpa::os
