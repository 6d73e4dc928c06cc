/*
 * Answers where a DOS emulator may be found on Windows and how to hand it a path it can open.
 * Candidate program names and install folders are plain lists, the folders built from environment
 * variables and not checked for existence. PathForEmulator tries the path as plain ASCII, then its
 * short form, then the ANSI code page, and gives nullopt when none of them fits. The functions
 * share no state and can be called in any order.
 */
#include "platform/os/dos_emulator_places.h"

#include <windows.h>

#include <algorithm>

#include "platform/os/os.h"
#include "platform/os/windows/ansi_path.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {

std::vector<std::string> DosEmulatorNames() {
  return {"dosbox.exe", "dosbox-x.exe", "dosbox-staging.exe"};
}

std::vector<std::string> DosEmulatorFolders() {
  std::vector<std::string> folders;
  for (const char* root : {"ProgramFiles", "ProgramFiles(x86)", "LOCALAPPDATA"}) {
    const auto base = GetEnv(root);
    // Without this an unset variable would yield folders such as "\DOSBox-X" on the current drive.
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

// The file's attributes hold no execute permission, so an existing name that is not a folder
// passes, whatever its extension.
bool IsExecutableFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsLink(const std::filesystem::directory_entry& entry) {
  // The runtime's listing follows every reparse point unseen: asked of the name.
  const DWORD attributes = GetFileAttributesW(entry.path().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool CopiesMayBeLinks() {
  return false;
}

std::optional<std::string> PathForEmulator(const std::string& path) {
  // MAX_PATH counts the terminating null, which leaves 259 bytes for the path itself.
  constexpr std::size_t kMostBytes = MAX_PATH - 1;
  const auto ascii = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // ASCII reads the same to an emulator of either kind: one taking its
  // arguments in the ANSI code page, one taking them in UTF-8.
  if (ascii(path) && path.size() <= kMostBytes) return path;
  const std::wstring wide = Widen(path);
  // Short names may not lead anywhere on some systems, so the form is looked up through the ANSI
  // call before it is handed out.
  if (auto short_form = ShortAnsiForm(wide, kMostBytes);
      short_form && ascii(*short_form) &&
      GetFileAttributesA(short_form->c_str()) != INVALID_FILE_ATTRIBUTES) {
    return short_form;
  }
  return AnsiForm(wide, kMostBytes);
}

}  // namespace talpa::os
