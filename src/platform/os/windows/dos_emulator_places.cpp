#include "platform/os/dos_emulator_places.h"

#include <windows.h>

#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {

std::vector<std::string> DosEmulatorNames() {
  return {"dosbox.exe", "dosbox-x.exe", "dosbox-staging.exe"};
}

std::vector<std::string> DosEmulatorFolders() {
  std::vector<std::string> folders;
  for (const char* root : {"ProgramFiles", "ProgramFiles(x86)", "LOCALAPPDATA"}) {
    const auto base = GetEnv(root);
    if (!base || base->empty()) continue;
    for (const char* sub : {"DOSBox-0.74-3", "DOSBox-0.74", "DOSBox-X", "DOSBox Staging",
                            "Programs\\DOSBox Staging", "Programs\\DOSBox-X"}) {
      folders.push_back(*base + "\\" + sub);
    }
  }
  return folders;
}

std::string_view DosEmulatorAdvice() {
  return "install DOSBox (or give --dos-emulator PATH)";
}

bool IsExecutableFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace talpa::os
