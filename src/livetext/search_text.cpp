// Asking for a phrase and searching the text for it from the start.
#include <algorithm>
#include <cstring>
#include <string>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "livetext/scramble.h"
#include "platform/input/bios_keys.h"
#include "platform/presentation/dos_case.h"
#include "platform/text/folded_search.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

constexpr uint8_t kLf = 10;
constexpr uint8_t kCr = 13;

// The next text line from TopPos (TopPos then rests on its LF), descrambled
// and in upper case.
std::string NextLine(LiveTextState& st) {
  const int32_t end = ScanEnd(st);
  std::string line;
  while (st.TopPos < end && st.TextBuf[static_cast<std::size_t>(st.TopPos)] == kLf) ++st.TopPos;
  while (st.TopPos < end && st.TextBuf[static_cast<std::size_t>(st.TopPos)] != kLf) {
    uint8_t byte = st.TextBuf[static_cast<std::size_t>(st.TopPos)];
    bool keep = true;
    if (st.Scrambled) {
      byte = Descramble(byte);
      keep = st.BufStart + st.TopPos >= 2;
    }
    // A CR is never part of a line: at its end it belongs to the line end,
    // inside it it stands for a DOS file's ignored LF.
    if (byte == kCr) keep = false;
    if (keep && line.size() < kMaxShownChars) line.push_back(static_cast<char>(byte));
    ++st.TopPos;
  }
  return UpperCased(line);
}

// Steps over the next line as NextLine would (TopPos then rests on its LF)
// when the line cannot hold the phrase: it ends before the first place at or
// after it where the phrase stands in the bytes, lines not counted. `clear`
// caches that place for the buffer as it is (-1: not known). False, with
// nothing moved, when the line must be read: it may hold the phrase, or it
// runs to the end of what the buffer holds.
bool SkipLineWithoutPhrase(LiveTextState& st, const FoldedPhraseFinder& finder, int32_t& clear) {
  const int32_t end = ScanEnd(st);
  const uint8_t* buf = st.TextBuf.data();
  int32_t from = st.TopPos;
  while (from < end && buf[from] == kLf) ++from;
  const auto* lf = static_cast<const uint8_t*>(
      std::memchr(buf + from, kLf, static_cast<std::size_t>(std::max(end - from, 0))));
  if (!lf) return false;
  const auto line_end = static_cast<int32_t>(lf - buf);
  // A CR inside the line (an ignored LF) is no part of it: the bytes alone
  // cannot tell.
  if (line_end - 1 > from &&
      std::memchr(buf + from, kCr, static_cast<std::size_t>(line_end - 1 - from))) {
    return false;
  }
  if (clear < from) {
    const std::size_t at =
        finder.Find(buf, static_cast<std::size_t>(from), static_cast<std::size_t>(end));
    clear = at == FoldedPhraseFinder::kNone ? end : static_cast<int32_t>(at);
  }
  if (clear + static_cast<int32_t>(finder.size()) <= line_end) return false;
  st.TopPos = line_end;
  return true;
}

}  // namespace

std::string AskPhrase(LiveTextSession& s) {
  ClearMessageLines(s);
  if (s.livetext.ShowHints) ShowStatus(s, "Type word/phrase or [Esc] to cancel");
  AddMessageLine(s, "   What are you looking for?   ");
  PromptText(s, -1, -1);
  ClearStatus(s);
  std::string phrase = s.input.LastKey == key::kEnter ? s.status.TextBuffer.str() : std::string();
  // The Esc or right button that abandons the entry is used up here, so it
  // cancels the search without also ending the viewer.
  FlushInput(s);
  ShowHint(s);
  return phrase;
}

bool SearchText(LiveTextSession& s, std::string_view phrase) {
  if (phrase.empty()) return false;
  LiveTextState& st = s.livetext;
  InputState& in = s.input;
  const std::string upper = UpperCased(phrase);
  LoadStart(s);
  if (st.ShowHints) ShowStatus(s, "Searching...");
  // Only Esc or the right button at a hit stop the scan (not a key left
  // over from before it began).
  bool stopped = false;
  // A plain text is searched line by line only where the phrase stands in
  // its bytes; the lines before are stepped over without reading them.
  const bool quick = !st.Scrambled && upper.find(static_cast<char>(kLf)) == std::string::npos;
  const FoldedPhraseFinder finder(upper);
  int32_t clear = -1;
  do {
    if (quick && SkipLineWithoutPhrase(st, finder, clear)) {
      if (st.TopPos > kRefillForwardAbove) {
        RefillForward(s);
        clear = -1;
      }
      continue;
    }
    const std::string line = NextLine(st);
    if (line.find(upper) != std::string::npos) {
      clear = -1;  // the moves below may refill the buffer
      const int32_t saved = st.TopPos;
      const int ups = st.Rows > 3 ? st.Rows / 2 - 1 : st.Rows;
      for (int i = 0; i < ups; ++i) LineUp(s);
      DrawWindow(s, upper);
      if (st.ShowHints) ShowStatus(s, "[Enter]=Search again, [Esc]=Exit");
      WaitForKey(s);
      if (in.LastKey == key::kEsc || in.RightClick) {
        stopped = true;
        for (int i = 0; i < st.Rows; ++i) LineUp(s);
      } else {
        st.TopPos = saved;
        if (st.ShowHints) ShowStatus(s, "Searching...");
      }
    }
    if (st.TopPos > kRefillForwardAbove) {
      RefillForward(s);
      clear = -1;
    }
  } while (st.TopPos < st.LastIndex && !stopped);
  FlushInput(s);
  ClearStatus(s);
  if (st.ShowHints) ShowHint(s);
  return stopped;
}

}  // namespace talpa
