#pragma once
// Programs, pictures, sound and speech.

#include <string_view>

namespace talpa {

struct ScriptSession;

bool RunFile(ScriptSession& s, std::string_view text, bool show_errors);
void ShowPicture(ScriptSession& s, std::string_view name, bool use_palette, int x, int y);

// Command handlers: H, and h/s/z/v/i (the letter picks the prefix and E).
void PictureCommand(ScriptSession& s);
void ProgramCommand(ScriptSession& s, char letter);

}  // namespace talpa
