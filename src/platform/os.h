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

namespace talpa::os {

// --- start-up ---
// The program's arguments as UTF-8 (argv[0] first).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Connects the standard streams to the console the program was started from,
// if any (a program started from the desktop has none and writes nowhere).
void AttachStartConsole();
// A folder dropped on the program (its one parameter) becomes the current
// directory and leaves no parameter; true when that happened. Windows only.
bool EnterDroppedFolder(std::vector<std::string>& params);
// Started with no presentation and no `talpa.cfg`: the user picks the folder
// of one, which becomes the current directory; false when none was picked.
// Never asks on POSIX.
bool PickPresentationFolder();

// --- environment ---
std::optional<std::string> GetEnv(const char* name);
// The characters that separate directories in PATH.
std::string_view PathListSeparators();

// --- files ---
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
File OpenFile(const std::string& path, const char* mode);
bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
// Entry names of `dir` ("" is the current directory) without "." and "..";
// nothing when it cannot be read.
std::optional<std::vector<std::string>> ListDirectory(const std::string& dir);
int64_t FileSize(std::FILE* file);  // 0 when unknown
bool SeekFile(std::FILE* file, int64_t offset);
// Nanoseconds since the epoch of the last change; nothing when it is missing.
std::optional<int64_t> ModifiedTimeNs(const std::string& path);
// An existing file we may write (not a directory) or a new name in a
// directory we may write; nothing is created.
bool CanWriteFile(const std::string& path);
bool IsTerminal(std::FILE* stream);

// --- folders of our own ---
// Where screenshots go ("" is the current directory).
std::string ScreenshotFolder();
// Where a resume file goes when the presentation's folder cannot take it;
// nothing where the system has no such place.
std::optional<std::string> FallbackStateFolder();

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
// the output is a terminal; `text` is CP437, "\n" ends a line.
void EchoConsoleText(std::string_view text, uint8_t attr);

// --- bytes ---
const uint8_t* FindBytes(const uint8_t* haystack, std::size_t n, const uint8_t* needle,
                         std::size_t m);
const uint8_t* FindLastByte(const uint8_t* from, uint8_t byte, std::size_t n);

}  // namespace talpa::os
