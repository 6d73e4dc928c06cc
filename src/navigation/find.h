#pragma once
// Find: the word search over every screen of the presentation.

#include <string>
#include <string_view>

namespace talpa {

struct NavigationSession;

void FindPhrase(NavigationSession& s);

// The pieces of the search, exposed for tests.
std::string FindProgressText(int current_screen, int screen_count);
bool SkippedByExtension(std::string_view entry);
// Scans a Live Text file for an upper-cased phrase, line by line (lines split
// at LF, only the first 100 characters of a line count).
bool ScanLiveTextFile(std::string_view file_name, std::string_view upper_phrase);

}  // namespace talpa
