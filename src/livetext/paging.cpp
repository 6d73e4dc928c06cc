// Page down and page up.
#include <algorithm>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"

namespace talpa {

namespace {
constexpr uint8_t kLf = 10;
}

// After Home or a page down TopPos stands on a line's first byte and the old
// last row becomes the new first; after a line movement it stands on an LF
// and the last two rows stay. A window of one row (or none) moves one line.
void PageDown(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  if (st.Rows <= 1) {
    LineDown(s);
  } else {
    const int32_t end = ScanEnd(st);
    int32_t p = std::clamp(st.TopPos, 0, end);
    // Standing for the empty line after it: page from that line's first byte
    // (its LF), as a CR LF file pages from its CR.
    if (st.paged_top >= 0 && st.paged_top == st.BufStart + p && p < end) ++p;
    st.paged_top = -1;
    for (int i = 0; i < st.Rows - 1; ++i) {
      while (p <= end && st.TextBuf[static_cast<std::size_t>(p)] != kLf) ++p;
      if (p < end) ++p;
    }
    p = std::min(p, end);
    // Landing on an empty line's LF: stand on the LF before it, so that the
    // empty line is the first row (one step, so no line is cut in front).
    if (p > 0 && st.TextBuf[static_cast<std::size_t>(p)] == kLf &&
        st.TextBuf[static_cast<std::size_t>(p - 1)] == kLf) {
      --p;
      st.paged_top = st.BufStart + p;
    }
    st.TopPos = p;
  }
  if (st.TopPos > kRefillForwardAbove) RefillForward(s);
}

void PageUp(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  const int steps = std::max(st.Rows - 1, 1);
  for (int i = 0; i < steps; ++i) LineUp(s);
  if (st.TopPos < kRefillBackwardBelow) RefillBackward(s);
}

}  // namespace talpa
