#pragma once
// Starting the programs a presentation names: the file opened once and
// started as opened (a link swapped after the check reaches nothing), and
// the child ended with the run. Written once in posix/program_start.cpp and
// once in windows/program_start.cpp.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace talpa::os {

// A regular file opened once, never through a link as its last name.
class ProgramFile {
 public:
  ProgramFile() = default;
  ProgramFile(ProgramFile&& other) noexcept { *this = std::move(other); }
  ProgramFile& operator=(ProgramFile&& other) noexcept;
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;
  ~ProgramFile();

  // Opens `path` (canonical: no link in it); closed when it is no regular
  // file or cannot be opened.
  static ProgramFile Open(const std::string& path);
  bool is_open() const { return handle_ != kClosed; }
  // Where the opened file lies, as the system tells it for the open file
  // itself; "" when it cannot tell.
  const std::string& location() const { return location_; }
  // Up to `bytes` bytes from `offset` (fewer at the end of the file).
  std::string ReadAt(uint64_t offset, std::size_t bytes) const;
  std::intptr_t handle() const { return handle_; }

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
  std::string location_;
};

struct ChildOptions {
  // Its own process group (on Windows a job), ended as a whole.
  bool own_group = false;
  // Standard input, output and error on the null device.
  bool quiet = false;
  // Variables added to the environment, or replacing those of that name.
  std::vector<std::pair<std::string, std::string>> environment;
};

// A started program; ended (its group with it) when destroyed before it ends.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { End(); }

  // Starts the opened file itself with `args` (not including the program),
  // never through a shell; 0 when it started, else the DOS error code.
  int StartFile(const ProgramFile& file, const std::vector<std::string>& args,
                const ChildOptions& options);
  // The same for a program of the user's by its path.
  int StartPath(const std::string& path, const std::vector<std::string>& args,
                const ChildOptions& options);
  // Waits at most `ms` for it to end; true once it has ended (or never started).
  bool WaitMs(uint32_t ms);
  // Ends it and its group now, and waits until it is gone.
  void End();

 private:
  std::intptr_t process_ = -1;                // the pid, or the process's handle
  [[maybe_unused]] std::intptr_t group_ = 0;  // the job's handle (Windows only)
  bool own_group_ = false;
};

}  // namespace talpa::os
