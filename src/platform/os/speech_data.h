#pragma once
// Where the speech synthesiser finds its voice data when the program carries
// its own (the Windows zip holds espeak-ng-data beside talpa.exe).

#include <optional>
#include <string>

namespace talpa::os {

// The folder holding espeak-ng-data, in a form the synthesiser's narrow file
// calls can open; nothing where the system's installed data is used, or when
// the program carries none.
std::optional<std::string> SpeechDataFolder();

}  // namespace talpa::os
