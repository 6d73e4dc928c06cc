#pragma once
// Find: the word search over every screen of the presentation.

#include <string>
#include <string_view>
#include <vector>

namespace talpa {

struct NavigationSession;
struct Platform;

void FindPhrase(NavigationSession& s);

// The pieces of the search, exposed for tests.
std::string FindProgressText(int current_screen, int screen_count);
bool SkippedByExtension(std::string_view entry);
// Scans a Live Text file for an upper-cased phrase, line by line (lines split
// as the viewer splits them, only the first 100 characters of a line count).
bool ScanLiveTextFile(Platform& p, std::string_view file_name, std::string_view upper_phrase);
// The same for a file found already: a host path.
bool ScanLiveTextFile(const std::string& path, std::string_view upper_phrase);
// The same with a search that is reused from file to file.
class LinePhraseSearch;
bool ScanLiveTextFile(const std::string& path, LinePhraseSearch& search);
// The Live Text files a screen's script (a host path) shows, in order, as far
// as they can be told from its bytes alone (a guess for reading them ahead,
// never the search's answer).
std::vector<std::string> GuessLiveTextFiles(const std::string& script_path);

}  // namespace talpa
