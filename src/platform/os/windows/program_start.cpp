// Starting a program with CreateProcess: no shell, the arguments quoted so
// that the program's own parser splits them back as they were given, the
// outcome as a DOS error code.

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/presentation/dos_errors.h"
#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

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

}  // namespace

int StartProgramAndWait(const std::string& path, const std::vector<std::string>& args) {
  // A batch file runs only through the command interpreter: a shell, which
  // would read the command tail's characters as its own syntax.
  if (IsBatchFile(path)) return dos_error::kInvalidFormat;
  const std::wstring program = WidePath(path);
  std::wstring line = QuotedCommandLine(program, args);
  // 32767 characters is CreateProcess's limit.
  if (line.size() >= 32767) return dos_error::kNotEnoughMemory;

  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof info;
  // The child writes where we write: only the three standard handles are
  // handed to it, none of our files.
  std::vector<HANDLE> handles;
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN &&
        std::find(handles.begin(), handles.end(), h) == handles.end() &&
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
      handles.push_back(h);
    }
  }
  std::vector<char> attr_storage;
  bool inherit = false;
  if (!handles.empty()) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attr_storage.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attr_storage.data());
    if (InitializeProcThreadAttributeList(list, 1, 0, &size) &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                  handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
      info.lpAttributeList = list;
      info.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
      info.StartupInfo.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
      info.StartupInfo.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
      info.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
      inherit = true;
    }
  }
  std::fflush(nullptr);  // the child's output follows ours
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, inherit,
                                      inherit ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr,
                                      &info.StartupInfo, &process);
  const DWORD err = started ? 0 : GetLastError();
  if (info.lpAttributeList) DeleteProcThreadAttributeList(info.lpAttributeList);
  if (!started) return DosCodeForError(err);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return dos_error::kNone;  // started: the program's own exit status is not a DOS error
}

}  // namespace talpa::os
