#pragma once
// Command handlers of the script player and the helpers they share. Each
// handler works on `CommandLine` with `ParsePos` set by the dispatcher.

#include <cstdint>
#include <string_view>

namespace talpa {

struct ScriptSession;

// Dispatches the line in `CommandLine` on its command letter.
void DispatchCommand(ScriptSession& s, std::string_view search_phrase);

// The rest of `CommandLine` from 1-based position `pos` (empty past the end).
std::string_view RestOfLine(const ScriptSession& s, int pos);
// Pause of a script number taken as unsigned 16-bit milliseconds.
void ScriptPause(ScriptSession& s, int16_t ms);
// One tone of a tone line: f > 0 sounds f Hz when the timer divisor fits 16 bits.
void PlayTone(ScriptSession& s, int16_t hz);
// A filled rectangle limited to the part within the screen.
void FillOnScreen(ScriptSession& s, int x1, int x2, int y1, int y2);
// Scripted input has run out: waits must end instead of looping on.
bool InputExhausted(const ScriptSession& s);

// Reader commands.
void IncludeCommand(ScriptSession& s);  // I
void LoopCommand(ScriptSession& s);     // l
void SkipCommand(ScriptSession& s);     // Q

// Drawing.
void PointCommand(ScriptSession& s);           // P
void PaintCommand(ScriptSession& s);           // F
void CircleCommand(ScriptSession& s);          // C
void EllipseCommand(ScriptSession& s);         // E
void BoxCommand(ScriptSession& s);             // R, RF
void LineCommand(ScriptSession& s);            // L
void ColorCommand(ScriptSession& s);           // O
void PenWidthCommand(ScriptSession& s);        // T
void DelayCommand(ScriptSession& s);           // D
void WaitCommand(ScriptSession& s);            // U
void ModeCommand(ScriptSession& s);            // mode n
void ImageBlockCommand(ScriptSession& s);      // KC, KV, KF
void ScreenEffect(ScriptSession& s);           // w?
void PaletteEntryCommand(ScriptSession& s);    // n
void RestorePaletteCommand(ScriptSession& s);  // Z
void FadeToBlack(ScriptSession& s);            // W

// Hot spots and chaining.
void HotSpotCommand(ScriptSession& s);    // j
void JumpCommand(ScriptSession& s);       // J
void NoEndWaitCommand(ScriptSession& s);  // u

}  // namespace talpa
