// Drawing the window's rows, the key hint and closing the viewer.
#include <algorithm>
#include <string>

#include "gfx/gfx.h"
#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "livetext/scramble.h"
#include "platform/presentation/dos_case.h"
#include "script/text.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

// Draws the visible rows from TextBuf, shows the key hint and closes the text file. DrawWindow
// first lets ClampToEnd settle TopPos, then walks one index through the buffer, a line per row.
// The key loop calls it after each pass, SearchText at each hit.
constexpr uint8_t kLf = 10;
constexpr std::size_t kHighlightChars = 80;
constexpr int kHighlightBack = 7;
constexpr int kHighlightText = 0;

}  // namespace

// With a phrase, TopPos ends up behind the drawn rows; SearchText then steps back Rows lines when
// stopped, or restores its saved position.
void DrawWindow(LiveTextSession& s, std::string_view upper_phrase) {
  LiveTextState& st = s.livetext;
  Gfx& g = s.gfx;
  ClampToEnd(s);
  const int32_t end = ScanEnd(st);
  const int line_height = s.drawing.FontLineHeight;
  const std::string font = s.drawing.CurrentFont.str();
  int32_t q = FirstRowStart(st);
  for (int row = 0; row < st.Rows; ++row) {
    std::string text;
    // The byte at end counts too, since a last line may lack its LF.
    while (q <= end && st.TextBuf[static_cast<std::size_t>(q)] != kLf) {
      uint8_t byte = st.TextBuf[static_cast<std::size_t>(q)];
      bool keep = true;
      if (st.Scrambled) {
        byte = Descramble(byte);
        keep = st.BufStart + q >= 2;  // the marker is not text
      }
      // Bytes past the limit are dropped, yet q still runs on to the LF, so a long line takes one
      // row.
      if (keep && byte >= 32 && text.size() < kMaxShownChars)
        text.push_back(static_cast<char>(byte));
      ++q;
    }
    // At end q stays put, which leaves the remaining rows blank.
    if (q < end) ++q;
    while (!text.empty() && TextWidth(s, text) > st.X2 - st.X1) text.pop_back();
    const bool highlight =
        !upper_phrase.empty() &&
        UpperCased(std::string_view(text).substr(0, kHighlightChars)).find(upper_phrase) !=
            std::string::npos;
    const int top = st.Y1 + row * line_height;
    GfxSetColor(g, highlight ? kHighlightBack : st.BackColor);
    // Wipes the row's old text before drawing: with Y1 10 and line height 16, row 2 starts at 42.
    GfxFillRect(g, st.X1, st.X2, top, top + line_height);
    GfxMoveTo(g, st.X1, top);
    GfxSetColor(g, highlight ? kHighlightText : s.drawing.CurrentColor);
    DrawText(s, text, font);
  }
  GfxSetColor(g, s.drawing.CurrentColor);
  // The search goes on after the last drawn row.
  if (!upper_phrase.empty()) st.TopPos = std::min(q, end);
}

void ShowHint(LiveTextSession& s) {
  if (!s.livetext.ShowHints) return;
  if (s.display.NarrowScreen) {
    ShowStatus(s, "[F1]=Help/Options [Esc]=Done");
  } else {
    ShowStatus(s, "Use arrow keys. [F1]=Help/Options [Esc]=Done");
  }
}

void CloseViewer(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  // Makes a second call harmless.
  if (st.Closed) return;
  FlushInput(s);
  st.TextFile.Close();
  st.Closed = true;
  if (st.ShowHints) ClearStatus(s);
}

}  // namespace talpa
