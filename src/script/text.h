#pragma once
// Text services shared by the t commands, the Live Text viewer and the puzzle.

#include <string_view>

namespace talpa {

struct Session;

void DrawText(Session& s, std::string_view text, std::string_view font_name);
int TextWidth(Session& s, std::string_view text);
void MeasureLineHeight(Session& s);
void ReleaseFont(Session& s);
void DrawStrokeText(Session& s);

}  // namespace talpa
