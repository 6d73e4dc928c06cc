#pragma once
// The operating system underneath the platform: one header, implemented once
// for POSIX (posix/) and once for Windows (windows/); the build picks one.
// Paths are UTF-8 with `/` (either separator on Windows).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

struct archive;

namespace talpa::os {

// --- start-up ---
// The program's arguments as UTF-8 (argv[0] first).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Connects the standard streams to the console the program was started from,
// if any (a program started from the desktop has none and writes nowhere).
void AttachStartConsole();
// Started with no presentation and no `talpa.cfg`: the user picks the folder
// of one, which becomes the current directory; false when none was picked.
// Never asks on POSIX.
bool PickPresentationFolder();

// --- environment ---
std::optional<std::string> GetEnv(const char* name);
// The characters that separate directories in PATH.
std::string_view PathListSeparators();
// Programs of this system may lack the DOS extension (`VPLAY.EXE` finds `vplay`).
bool ProgramsWithoutExtension();

// --- paths ---
// `/`, and on Windows `\` too.
bool IsPathSeparator(char c);
// Absolute: from the root (and on Windows with a drive or a server).
bool IsAbsolutePath(std::string_view path);
// The length of the root an absolute path begins with ("/", "C:/", "C:",
// "//server/share/"); 0 for a relative path.
std::size_t RootLength(std::string_view path);
// The one name of an existing path, links followed; nothing when it does not exist.
std::optional<std::string> CanonicalPath(const std::string& path);
// `inner` (canonical) lies inside the folder `outer` (canonical), not at it.
bool IsInsideFolder(const std::string& outer, const std::string& inner);
// Two canonical names name the same file: the same bytes on POSIX; on Windows
// as Windows compares names (case and either slash alike).
bool SamePath(const std::string& a, const std::string& b);
// The current directory, absolute, or the system's reason why it cannot be told.
Result<std::string> CurrentDirectory();
// Makes `folder` the current directory, or says why not.
Status ChangeDirectory(const std::string& folder);

// --- files ---
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
File OpenFile(const std::string& path, const char* mode);
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
// The name is taken by anything, a dangling link too.
bool NameTaken(const std::string& path);
// Entry names of `dir` ("" is the current directory) without "." and "..";
// nothing when it cannot be read.
std::optional<std::vector<std::string>> ListDirectory(const std::string& dir);
int64_t FileSize(std::FILE* file);  // 0 when unknown
bool SeekFile(std::FILE* file, int64_t offset);
// An existing file we may write (not a directory) or a new name in a
// directory we may write; nothing is created that stays.
bool CanWriteFile(const std::string& path);
// The folder takes new files (a CD, a read-only mount or another user's
// folder does not).
bool CanWriteFolder(const std::string& folder);
bool IsTerminal(std::FILE* stream);
// Appends all of `bytes` or, failing, leaves the file as it was.
bool AppendWholly(const std::string& path, std::string_view bytes);
// A new file under a fresh name beside `path` (`path` + a suffix), open for
// writing as a C runtime descriptor (mode 0644 on POSIX), or the system's
// reason why none could be made.
struct FileBeside {
  int fd = -1;
  std::string path;  // its fresh name
};
Result<FileBeside> CreateFileBeside(const std::string& path);
// Gives `from` the name `to`, replacing a file there in one step.
bool RenameReplacing(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Makes one folder private to the user (0700 on POSIX); true when it exists.
bool MakePrivateFolder(const std::string& path);

// libarchive's reader on the file at `path` (its status).
int OpenArchiveFile(archive* reader, const std::string& path, std::size_t block_bytes);

// --- standard error ---
// Sends standard error nowhere until RestoreStandardError(the result).
int SilenceStandardError();
void RestoreStandardError(int saved);

// --- folders of our own ---
// Where screenshots go: the user's pictures folder's TALPA; "" when none.
std::string ScreenshotFolder();
// The folder for what a run keeps where the presentation's folder cannot
// be written; "" when there is no home.
std::string StateFolder();

// --- clock ---
uint32_t MsSinceLocalMidnight();

// --- programs ---
// Starts `path` with `args` (not including the program) without a shell and
// waits for it; the DOS error code of the attempt (0 when it started).
int StartProgramAndWait(const std::string& path, const std::vector<std::string>& args);

// --- printer ---
// The system's printer (the spooler, or the default printer) takes jobs.
bool SystemPrinterReady();
// One raw job; false when nothing took the bytes.
bool PrintRawJob(std::string_view bytes);

// --- console ---
// Console text echoed to standard output in the CGA attribute's colours where
// the output is a terminal; `text` is CP437, "\n" ends a line. Control bytes
// and bytes that are no UTF-8 are written as TerminalSafe writes them.
void EchoConsoleText(std::string_view text, uint8_t attr);

}  // namespace talpa::os
