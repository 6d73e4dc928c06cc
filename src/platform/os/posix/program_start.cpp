// Starting programs with fork and exec: no shell; the checked file itself
// through fexecve; the outcome as a DOS error code.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/os/child_process.h"
#include "platform/os/os.h"
#include "platform/presentation/dos_errors.h"

extern char** environ;

namespace talpa::os {
namespace {

int DosCodeForErrno(int err) {
  switch (err) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
      return dos_error::kPathNotFound;
    case ENOEXEC:
    case EACCES:
      return dos_error::kInvalidFormat;
    case EPERM:
      return dos_error::kAccessDenied;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return dos_error::kNotEnoughMemory;
    default:
      return dos_error::kGeneralFailure;
  }
}

// Everything the child needs, made before the fork: after it only calls
// that are safe in a copy of a threaded process are made.
struct Prepared {
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<std::string> env_strings;
  std::vector<char*> envp;
};

Prepared Prepare(const std::string& program, const std::vector<std::string>& args,
                 const ChildOptions& options) {
  Prepared out;
  out.strings.push_back(program);
  out.strings.insert(out.strings.end(), args.begin(), args.end());
  for (auto& s : out.strings) out.argv.push_back(s.data());
  out.argv.push_back(nullptr);
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : options.environment) {
      replaced = replaced || (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                              entry[name.size()] == '=');
    }
    if (!replaced) out.env_strings.emplace_back(entry);
  }
  for (const auto& [name, value] : options.environment)
    out.env_strings.push_back(name + "=" + value);
  for (auto& s : out.env_strings) out.envp.push_back(s.data());
  out.envp.push_back(nullptr);
  return out;
}

// Runs in the child: the group, the streams, the signals the player set
// aside, then the program. Returns only when the exec failed.
void InChild(const Prepared& prepared, const ChildOptions& options, int file_fd, const char* path,
             [[maybe_unused]] pid_t parent) {
  if (options.own_group) {
    ::setpgid(0, 0);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A player killed outright, which ends nothing itself, still takes the
    // emulator with it (the thread that forks waits for the child). SIGKILL,
    // since an emulator loses a SIGTERM that comes while it starts.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
#endif
  }
  if (options.quiet) {
    const int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      for (int target = 0; target <= 2; ++target) ::dup2(null_fd, target);
      if (null_fd > 2) ::close(null_fd);
    }
  }
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (const int sig : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP})
    ::sigaction(sig, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (file_fd >= 0) {
    // A script's interpreter opens the file by its descriptor's name, so the
    // descriptor must outlive the exec.
    ::fcntl(file_fd, F_SETFD, 0);
    ::fexecve(file_fd, prepared.argv.data(), prepared.envp.data());
  } else {
    ::execve(path, prepared.argv.data(), prepared.envp.data());
  }
}

// Forks and execs; the exec's failure comes back through a pipe that the
// exec closes.
int Spawn(const std::string& program, int file_fd, const std::vector<std::string>& args,
          const ChildOptions& options, pid_t& pid_out) {
  const Prepared prepared = Prepare(program, args, options);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return DosCodeForErrno(errno);
  std::fflush(nullptr);  // the child's output follows ours
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return DosCodeForErrno(err);
  }
  if (pid == 0) {
    ::close(report[0]);
    InChild(prepared, options, file_fd, program.c_str(), parent);
    const int err = errno;
    [[maybe_unused]] const ssize_t n = ::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(report[1]);
  // Set from both sides, so that the group exists before anyone signals it.
  if (options.own_group) ::setpgid(pid, pid);
  int err = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof err)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return DosCodeForErrno(err);
  }
  pid_out = pid;
  return dos_error::kNone;
}

std::string LocationOf(int fd) {
  char link[PATH_MAX + 1];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(proc.c_str(), link, PATH_MAX);
  return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

ProgramFile& ProgramFile::operator=(ProgramFile&& other) noexcept {
  if (this != &other) {
    if (handle_ != kClosed) ::close(static_cast<int>(handle_));
    handle_ = std::exchange(other.handle_, kClosed);
    location_ = std::move(other.location_);
  }
  return *this;
}

ProgramFile::~ProgramFile() {
  if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

ProgramFile ProgramFile::Open(const std::string& path) {
  ProgramFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return file;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return file;
  }
  file.handle_ = fd;
  file.location_ = LocationOf(fd);
  return file;
}

std::string ProgramFile::ReadAt(uint64_t offset, std::size_t bytes) const {
  std::string out(bytes, '\0');
  std::size_t got = 0;
  while (handle_ != kClosed && got < bytes) {
    const ssize_t n = ::pread(static_cast<int>(handle_), out.data() + got, bytes - got,
                              static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

int ChildProcess::StartFile(const ProgramFile& file, const std::vector<std::string>& args,
                            const ChildOptions& options) {
  End();
  if (!file.is_open()) return dos_error::kFileNotFound;
  const std::string name = file.location().empty() ? std::string("program") : file.location();
  pid_t pid = -1;
  const int code = Spawn(name, static_cast<int>(file.handle()), args, options, pid);
  if (code == dos_error::kNone) {
    process_ = pid;
    own_group_ = options.own_group;
  }
  return code;
}

int ChildProcess::StartPath(const std::string& path, const std::vector<std::string>& args,
                            const ChildOptions& options) {
  End();
  pid_t pid = -1;
  const int code = Spawn(path, -1, args, options, pid);
  if (code == dos_error::kNone) {
    process_ = pid;
    own_group_ = options.own_group;
  }
  return code;
}

bool ChildProcess::WaitMs(uint32_t ms) {
  if (process_ < 0) return true;
  for (uint32_t waited = 0;; ++waited) {
    const pid_t pid = static_cast<pid_t>(process_);
    siginfo_t info{};
    const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if ((r == 0 && info.si_pid == pid) || (r < 0 && errno != EINTR)) {
      // What it left running in its group goes with it; the unreaped
      // leader keeps the group's number from being reused meanwhile.
      if (own_group_) ::kill(-pid, SIGKILL);
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      process_ = -1;
      return true;
    }
    if (waited >= ms) return false;
    const timespec step{0, 1000000};
    ::nanosleep(&step, nullptr);
  }
}

void ChildProcess::End() {
  if (process_ < 0) return;
  const pid_t pid = static_cast<pid_t>(process_);
  ::kill(own_group_ ? -pid : pid, SIGTERM);
  // A moment to go quietly (an emulator restores the display), then for certain.
  if (!WaitMs(200)) {
    ::kill(own_group_ ? -pid : pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    process_ = -1;
  }
}

int StartProgramAndWait(const std::string& path, const std::vector<std::string>& args) {
  ChildProcess child;
  const int code = child.StartPath(path, args, {});
  while (code == dos_error::kNone && !child.WaitMs(1000)) {
  }
  return code;
}

}  // namespace talpa::os
