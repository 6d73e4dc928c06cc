#pragma once
// The viewer's operations on the one LiveTextState (s.livetext).

#include <cstdint>
#include <string>
#include <string_view>

namespace talpa {

struct LiveTextSession;
struct LiveTextState;

// Text window (TextBuf) handling.
// Decides the file's line ends from its first line end (TextFile open).
void DecideLineEnds(LiveTextState& st);
void LoadStart(LiveTextSession& s);
void LoadEnd(LiveTextSession& s);
void RefillForward(LiveTextSession& s);
void RefillBackward(LiveTextSession& s);
void LineDown(LiveTextSession& s);
void LineUp(LiveTextSession& s);
void ClampToEnd(LiveTextSession& s);
// The last index that scans may look at: LastIndex, or the last text slot of
// TextBuf while the file's end is not in it.
int32_t ScanEnd(const LiveTextState& st);
// The first byte of the window's first row (TopPos after one LF stepped over).
int32_t FirstRowStart(const LiveTextState& st);

// Drawing and the hint.
void DrawWindow(LiveTextSession& s, std::string_view upper_phrase);
void ShowHint(LiveTextSession& s);
void CloseViewer(LiveTextSession& s);

// Paging.
void PageDown(LiveTextSession& s);
void PageUp(LiveTextSession& s);

// The tools of the key loop.
void AutoScroll(LiveTextSession& s);
void LiveTextHelp(LiveTextSession& s);
// The phrase typed, or empty when the entry was abandoned.
std::string AskPhrase(LiveTextSession& s);
// True when Esc or the right button ended it at a hit, which the window shows.
bool SearchText(LiveTextSession& s, std::string_view phrase);
void PrintText(LiveTextSession& s);

}  // namespace talpa
