#pragma once
// Playing a screen: hot spots and screen chaining.

#include <string_view>

namespace talpa {

struct Session;

void PlayScreen(Session& s, std::string_view search_phrase);

}  // namespace talpa
