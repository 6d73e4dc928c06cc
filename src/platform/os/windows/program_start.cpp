// Starting a program with CreateProcess: no shell, the arguments quoted so
// that the program's own parser splits them back as they were given, the
// outcome as a DOS error code; an emulator in a job that ends with it.

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cwchar>
#include <utility>
#include <vector>

#include "platform/os/child_process.h"
#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"
#include "platform/presentation/dos_errors.h"

namespace talpa::os {
namespace {

int DosCodeForError(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
      return dos_error::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      return dos_error::kPathNotFound;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_EXE_MARKED_INVALID:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_ACCESS_DENIED:  // as EACCES: the file may not be run
      return dos_error::kInvalidFormat;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_FILENAME_EXCED_RANGE:  // a tail too long, as E2BIG
      return dos_error::kNotEnoughMemory;
    default:
      return dos_error::kGeneralFailure;
  }
}

// One argument as CommandLineToArgvW and the C runtime read it back:
// backslashes double only before a quote, quotes are escaped.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

bool IsBatchFile(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".BAT" || ext == ".CMD";
}

std::wstring QuotedCommandLine(const std::wstring& program, const std::vector<std::string>& args) {
  std::wstring line;
  AppendQuoted(line, program);
  for (const std::string& a : args) {
    line += L' ';
    AppendQuoted(line, Widen(a));
  }
  return line;
}

// The handles the child gets: the null device, or the three standard ones.
struct Inherited {
  std::vector<HANDLE> handles;
  HANDLE null_device = INVALID_HANDLE_VALUE;
  ~Inherited() {
    if (null_device != INVALID_HANDLE_VALUE) CloseHandle(null_device);
  }
};

// The environment block: ours, with `changes` added or replacing.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::wstring block;
  wchar_t* ours = GetEnvironmentStringsW();
  for (const wchar_t* e = ours; e && *e; e += std::wcslen(e) + 1) {
    const std::wstring entry(e);
    bool replaced = false;
    for (const auto& [name, value] : changes) {
      const std::wstring wide = Widen(name) + L"=";
      replaced = replaced || _wcsnicmp(entry.c_str(), wide.c_str(), wide.size()) == 0;
    }
    if (!replaced) block += entry + L'\0';
  }
  if (ours) FreeEnvironmentStringsW(ours);
  for (const auto& [name, value] : changes) block += Widen(name) + L"=" + Widen(value) + L'\0';
  block += L'\0';
  return block;
}

// Asks the top-level windows of process `pid` to close; false when it has none.
bool AskWindowsToClose(DWORD pid) {
  struct Search {
    DWORD pid;
    bool found = false;
  } search{pid};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->pid && IsWindowVisible(window)) {
          PostMessageW(window, WM_CLOSE, 0, 0);
          s->found = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

ProgramFile& ProgramFile::operator=(ProgramFile&& other) noexcept {
  if (this != &other) {
    if (handle_ != kClosed) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = std::exchange(other.handle_, kClosed);
    location_ = std::move(other.location_);
  }
  return *this;
}

ProgramFile::~ProgramFile() {
  if (handle_ != kClosed) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

ProgramFile ProgramFile::Open(const std::string& path) {
  ProgramFile file;
  // Shared for reading only: while it is open the file can be neither
  // replaced nor renamed, so the path started names what was opened.
  const HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    CloseHandle(h);
    return file;
  }
  file.handle_ = reinterpret_cast<std::intptr_t>(h);
  wchar_t final_path[32768];
  const DWORD n = GetFinalPathNameByHandleW(h, final_path, 32768, FILE_NAME_NORMALIZED);
  if (n > 0 && n < 32768) {
    // In the form CanonicalPath gives, so that the two compare.
    std::wstring_view name(final_path, n);
    if (name.starts_with(L"\\\\?\\UNC\\")) {
      file.location_ = "\\\\" + Narrow(name.substr(8));
    } else {
      if (name.starts_with(L"\\\\?\\")) name.remove_prefix(4);
      file.location_ = Narrow(name);
    }
  }
  return file;
}

std::string ProgramFile::ReadAt(uint64_t offset, std::size_t bytes) const {
  std::string out(bytes, '\0');
  if (handle_ == kClosed || bytes == 0) return {};
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out.data(), static_cast<DWORD>(bytes), &got,
                &at)) {
    got = 0;
  }
  out.resize(got);
  return out;
}

int ChildProcess::StartFile(const ProgramFile& file, const std::vector<std::string>& args,
                            const ChildOptions& options) {
  if (!file.is_open() || file.location().empty()) return dos_error::kFileNotFound;
  return StartPath(file.location(), args, options);
}

int ChildProcess::StartPath(const std::string& path, const std::vector<std::string>& args,
                            const ChildOptions& options) {
  End();
  // A batch file runs only through the command interpreter: a shell, which
  // would read the command tail's characters as its own syntax.
  if (IsBatchFile(path)) return dos_error::kInvalidFormat;
  const std::wstring program = WidePath(path);
  std::wstring line = QuotedCommandLine(program, args);
  // 32767 characters is CreateProcess's limit.
  if (line.size() >= 32767) return dos_error::kNotEnoughMemory;

  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof info;
  Inherited inherited;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (options.quiet) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    inherited.null_device =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                    OPEN_EXISTING, 0, nullptr);
    in = out = err = inherited.null_device;
  }
  // Only the three standard handles are handed to the child, none of our files.
  for (const HANDLE h : {in, out, err}) {
    if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN &&
        std::find(inherited.handles.begin(), inherited.handles.end(), h) ==
            inherited.handles.end() &&
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
      inherited.handles.push_back(h);
    }
  }
  std::vector<char> attr_storage;
  bool inherit = false;
  if (!inherited.handles.empty()) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attr_storage.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attr_storage.data());
    if (InitializeProcThreadAttributeList(list, 1, 0, &size) &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                  inherited.handles.data(),
                                  inherited.handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
      info.lpAttributeList = list;
      info.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
      info.StartupInfo.hStdInput = in;
      info.StartupInfo.hStdOutput = out;
      info.StartupInfo.hStdError = err;
      inherit = true;
    }
  }
  std::wstring environment;
  if (!options.environment.empty()) environment = EnvironmentBlock(options.environment);
  HANDLE job = nullptr;
  if (options.own_group) {
    // The job ends everything the program starts when it is closed.
    job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job)
      SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  std::fflush(nullptr);  // the child's output follows ours
  PROCESS_INFORMATION process{};
  DWORD flags = (inherit ? EXTENDED_STARTUPINFO_PRESENT : 0) | CREATE_SUSPENDED;
  if (!environment.empty()) flags |= CREATE_UNICODE_ENVIRONMENT;
  // Its output goes nowhere: no console window of its own either (an
  // emulator's status window).
  if (options.quiet) flags |= CREATE_NO_WINDOW;
  const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, inherit,
                                      flags, environment.empty() ? nullptr : environment.data(),
                                      nullptr, &info.StartupInfo, &process);
  const DWORD error = started ? 0 : GetLastError();
  if (info.lpAttributeList) DeleteProcThreadAttributeList(info.lpAttributeList);
  if (!started) {
    if (job) CloseHandle(job);
    return DosCodeForError(error);
  }
  if (job && !AssignProcessToJobObject(job, process.hProcess)) {
    // A job of ours that may not hold it (an old Windows inside a job of
    // its own): ended as one process, not by an empty job.
    CloseHandle(job);
    job = nullptr;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
  group_ = reinterpret_cast<std::intptr_t>(job);
  own_group_ = job != nullptr;
  return dos_error::kNone;  // started: the program's own exit status is not a DOS error
}

bool ChildProcess::WaitMs(uint32_t ms) {
  if (process_ == -1) return true;
  if (WaitForSingleObject(reinterpret_cast<HANDLE>(process_), ms) == WAIT_TIMEOUT) return false;
  CloseHandle(reinterpret_cast<HANDLE>(process_));
  process_ = -1;
  if (group_) {
    // What it left running goes with it.
    CloseHandle(reinterpret_cast<HANDLE>(group_));
    group_ = 0;
  }
  return true;
}

void ChildProcess::End() {
  if (process_ == -1) return;
  // A moment to go quietly (an emulator gives the display back), as SIGTERM
  // gives on POSIX, then for certain.
  const DWORD pid = GetProcessId(reinterpret_cast<HANDLE>(process_));
  if (pid != 0 && AskWindowsToClose(pid) && WaitMs(200)) return;
  if (group_) {
    TerminateJobObject(reinterpret_cast<HANDLE>(group_), 1);
  } else {
    TerminateProcess(reinterpret_cast<HANDLE>(process_), 1);
  }
  WaitMs(INFINITE);
}

int StartProgramAndWait(const std::string& path, const std::vector<std::string>& args) {
  ChildProcess child;
  const int code = child.StartPath(path, args, {});
  while (code == dos_error::kNone && !child.WaitMs(1000)) {
  }
  return code;
}

}  // namespace talpa::os
