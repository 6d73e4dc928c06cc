#pragma once
// The screen list, the navigation loop and resume.

#include <string_view>

namespace talpa {

struct NavigationSession;

void RunPresentation(NavigationSession& s, std::string_view list_file_name);

}  // namespace talpa
