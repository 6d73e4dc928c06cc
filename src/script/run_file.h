#pragma once
// Programs, pictures, sound and speech.

#include <string>
#include <string_view>

namespace talpa {

struct ScriptSession;

bool RunFile(ScriptSession& s, std::string_view text, bool show_errors);
void ShowPicture(ScriptSession& s, std::string_view name, bool use_palette, int x, int y);

// Command handlers: H, and h/s/z/v/i (the letter picks the prefix and E).
void PictureCommand(ScriptSession& s);
void ProgramCommand(ScriptSession& s, char letter);

// The arguments the sound program of v or i gets for the command's `tail`
// (its options too), after the command line's 80-character limit.
std::string SoundProgramArguments(char letter, std::string_view tail);
// The text i speaks for its `tail` (DOS code page).
std::string SpokenTextOf(std::string_view tail);

}  // namespace talpa
