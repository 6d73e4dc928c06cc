#pragma once
// The text commands (t?, f?), dispatched by the command table.

#include <string_view>

namespace talpa {

struct ScriptSession;

void TextCommand(ScriptSession& s, std::string_view search_phrase);  // ti, tl, te, tv, t?
void StrokeCommand(ScriptSession& s);                                // f?, fB

}  // namespace talpa
