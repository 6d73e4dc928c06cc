#pragma once
// Text services shared by the t commands, the Live Text viewer and the puzzle.

#include <string_view>

namespace talpa {

struct ScriptSession;

void DrawText(ScriptSession& s, std::string_view text, std::string_view font_name);
int TextWidth(ScriptSession& s, std::string_view text);
void MeasureLineHeight(ScriptSession& s);
void ReleaseFont(ScriptSession& s);
void DrawStrokeText(ScriptSession& s);

}  // namespace talpa
