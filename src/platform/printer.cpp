// The first parallel port: --printer FILE takes the raw bytes, otherwise the
// system's print spooler (`lp`) does; the status comes from that target or
// from --printer-status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace talpa {
namespace {

// `lp` on the Unix PATH, if it is there.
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
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return std::nullopt;
}

// The file target takes bytes: an existing file we may write (not a
// directory), or a new name in a directory we may write. Nothing is created.
bool FileTargetWritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return !S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
  if (errno != ENOENT) return false;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// All the bytes or none: a job that cannot be written whole is cut off
// again, so the file never ends in half a job.
bool AppendToFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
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
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// One spooler job. The bytes go through a socket pair rather than a pipe so
// that a spooler that quits early cannot raise SIGPIPE in the player.
bool SendToSpooler(const std::string& lp, std::string_view bytes) {
  int fds[2];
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
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PrinterStatus PrinterPortStatus(Platform& p) {
  switch (p.options.printer_status) {
    case PrinterStatusOverride::kReady:
      return PrinterStatus::kReady;
    case PrinterStatusOverride::kPaper:
      return PrinterStatus::kOutOfPaper;
    case PrinterStatusOverride::kProblem:
      return PrinterStatus::kProblem;
    case PrinterStatusOverride::kNone:
      break;
  }
  if (!p.options.printer_path.empty()) {
    return FileTargetWritable(p.options.printer_path) ? PrinterStatus::kReady
                                                      : PrinterStatus::kProblem;
  }
  if (FindSpooler()) return PrinterStatus::kReady;
  return PrinterStatus::kProblem;
}

bool PrinterWrite(Platform& p, std::string_view bytes) {
  if (!p.options.printer_path.empty()) {
    if (AppendToFile(p.options.printer_path, bytes)) return true;
    if (!p.printer_failure_told) {
      std::fprintf(stderr, "talpa: cannot write the printer file %s\n",
                   p.options.printer_path.c_str());
      p.printer_failure_told = true;
    }
    return false;
  }
  if (bytes.empty()) return true;
  const auto lp = FindSpooler();
  return lp && SendToSpooler(*lp, bytes);
}

}  // namespace talpa
