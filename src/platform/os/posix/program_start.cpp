// Starting a program with posix_spawn: no shell, the outcome as a DOS error code.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/presentation/dos_errors.h"
#include "platform/os/os.h"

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

}  // namespace

int StartProgramAndWait(const std::string& path, const std::vector<std::string>& args) {
  if (::access(path.c_str(), X_OK) != 0) return dos_error::kInvalidFormat;
  std::vector<std::string> all{path};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);  // the child's output follows ours
  pid_t pid = 0;
  const int err = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) return DosCodeForErrno(err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return dos_error::kNone;  // started: the program's own exit status is not a DOS error
}

}  // namespace talpa::os
