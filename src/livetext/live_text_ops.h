#pragma once
// The viewer's operations on the one LiveTextState (s.livetext).

#include <cstdint>
#include <string>
#include <string_view>

namespace talpa {

struct Session;
struct LiveTextState;

// Text window (TextBuf) handling.
void LoadStart(Session& s);
void LoadEnd(Session& s);
void RefillForward(Session& s);
void RefillBackward(Session& s);
void LineDown(Session& s);
void LineUp(Session& s);
void ClampToEnd(Session& s);
// The last index that scans may look at: LastIndex, or the last text slot of
// TextBuf while the file's end is not in it.
int32_t ScanEnd(const LiveTextState& st);
// The first byte of the window's first row (TopPos after one LF stepped over).
int32_t FirstRowStart(const LiveTextState& st);

// Drawing and the hint.
void DrawWindow(Session& s, std::string_view upper_phrase);
void ShowHint(Session& s);
void CloseViewer(Session& s);

// Paging.
void PageDown(Session& s);
void PageUp(Session& s);

// The tools of the key loop.
void AutoScroll(Session& s);
void LiveTextHelp(Session& s);
// The phrase typed, or empty when the entry was abandoned.
std::string AskPhrase(Session& s);
// True when Esc or the right button ended it at a hit, which the window shows.
bool SearchText(Session& s, std::string_view phrase);
void PrintText(Session& s);

}  // namespace talpa
