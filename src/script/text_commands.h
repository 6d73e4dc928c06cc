#pragma once
// The text commands (t?, f?), dispatched by the command table.

#include <string_view>

namespace talpa {

struct Session;

void TextCommand(Session& s, std::string_view search_phrase);  // ti, tl, te, tv, t?
void StrokeCommand(Session& s);                                // f?, fB

}  // namespace talpa
