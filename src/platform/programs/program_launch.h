#pragma once
// Starting a program that was found and checked: a DOS program in the DOS
// emulator, a host program as the very file that was opened.

#include <string>
#include <string_view>
#include <vector>

namespace talpa {

struct Platform;
namespace os {
class ChildProcess;
class ProgramFile;
}  // namespace os

// One line for the user the first time a run refuses a start.
void TellRefusalOnce(Platform& p, std::string_view name, std::string_view why);

// Waits for the child while the run goes on: a closed window, a stop signal
// and --max-time end the run, and the child with it. A headless run's clock
// follows the wall clock meanwhile.
void WaitForChild(Platform& p, os::ChildProcess& child);

// A DOS program (or batch file) at `location` (canonical), run in the
// emulator with the presentation's folder `folder` (canonical) as C:;
// `shown` names it in lines for the user. The DOS error code of the attempt.
// `current_dir`: the current directory on C: ("" the root, "\" between names).
int RunInDosEmulator(Platform& p, const std::string& folder, const std::string& location,
                     bool batch, std::string_view tail, std::string_view shown,
                     const std::string& current_dir = "");

// A program named inside an archive: the whole tree is extracted first
// (within --extract-cap) into a copy of the run's own, which is C:; what the
// program writes is lost with the copy. Host programs never start from
// inside an archive.
int RunFromArchive(Platform& p, const std::string& wanted, std::string_view args,
                   std::string_view shown);

// The opened host program started with the tail split on blanks, no shell.
int RunHostProgram(Platform& p, const os::ProgramFile& file, std::string_view tail);

// Whether the folder's tree may be given to the emulator, which follows
// every link in it.
enum class TreeVerdict {
  kSafe,
  kLinkLeadsOut,  // a symbolic link (on Windows also a junction) leads outside it
  kTooLarge,      // more entries than are looked through before each start
  kUnreadable,    // a part of it cannot be listed, so it cannot be told
};
TreeVerdict CheckTreeForEmulator(const std::string& folder);
// Why a start was refused for `verdict`, for the user; "" for kSafe.
std::string TreeRefusal(TreeVerdict verdict);

std::vector<std::string> SplitTail(std::string_view tail);

}  // namespace talpa
