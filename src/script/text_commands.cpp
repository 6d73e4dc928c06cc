// Placeholder until the text commands land; replaced by their implementation.
#include "script/text_commands.h"

#include "script/text.h"

namespace talpa {

void TextCommand(Session&, std::string_view) {}
void StrokeCommand(Session&) {}
void DrawText(Session&, std::string_view, std::string_view) {}
int TextWidth(Session&, std::string_view text) { return static_cast<int>(text.size()) * 8; }
void MeasureLineHeight(Session&) {}
void ReleaseFont(Session&) {}
void DrawStrokeText(Session&) {}

}  // namespace talpa
