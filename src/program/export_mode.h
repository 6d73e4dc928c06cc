#pragma once
// --export: plays every screen of a list once, with nothing waiting for the
// viewer, and writes one PNG a screen and a page that shows them in order.

#include <string>

namespace talpa {

struct Session;

// Returns the process exit status: 0 when every page was written.
int ExportPresentation(Session& s, const std::string& list_file, const std::string& dir);

// The file name of screen `number` (1-based) in the export: 001-NAME.png,
// with characters that cannot stand in a file name replaced.
std::string ExportFileName(int number, const std::string& screen_name);

}  // namespace talpa
