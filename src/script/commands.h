#pragma once
// Command handlers of the script player and the helpers they share. Each
// handler works on `CommandLine` with `ParsePos` set by the dispatcher.

#include <cstdint>
#include <string_view>

namespace talpa {

struct Session;

// Dispatches the line in `CommandLine` on its command letter.
void DispatchCommand(Session& s, std::string_view search_phrase);

// The rest of `CommandLine` from 1-based position `pos` (empty past the end).
std::string_view RestOfLine(const Session& s, int pos);
// Pause of a script number taken as unsigned 16-bit milliseconds.
void ScriptPause(Session& s, int16_t ms);
// One tone of a tone line: f > 0 sounds f Hz when the timer divisor fits 16 bits.
void PlayTone(Session& s, int16_t hz);
// A filled rectangle limited to the part within the screen.
void FillOnScreen(Session& s, int x1, int x2, int y1, int y2);
// Scripted input has run out: waits must end instead of looping on.
bool InputExhausted(const Session& s);

// Reader commands.
void IncludeCommand(Session& s);  // I
void LoopCommand(Session& s);     // l
void SkipCommand(Session& s);     // Q

// Drawing.
void PointCommand(Session& s);           // P
void PaintCommand(Session& s);           // F
void CircleCommand(Session& s);          // C
void EllipseCommand(Session& s);         // E
void BoxCommand(Session& s);             // R, RF
void LineCommand(Session& s);            // L
void ColorCommand(Session& s);           // O
void PenWidthCommand(Session& s);        // T
void DelayCommand(Session& s);           // D
void WaitCommand(Session& s);            // U
void ModeCommand(Session& s);            // mode n
void ImageBlockCommand(Session& s);      // KC, KV, KF
void ScreenEffect(Session& s);           // w?
void PaletteEntryCommand(Session& s);    // n
void RestorePaletteCommand(Session& s);  // Z
void FadeToBlack(Session& s);            // W

// Hot spots and chaining.
void HotSpotCommand(Session& s);    // j
void JumpCommand(Session& s);       // J
void NoEndWaitCommand(Session& s);  // u

}  // namespace talpa
