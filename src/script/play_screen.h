#pragma once
// Playing a screen: hot spots and screen chaining.

#include <string_view>

namespace talpa {

struct ScriptSession;

void PlayScreen(ScriptSession& s, std::string_view search_phrase);

}  // namespace talpa
