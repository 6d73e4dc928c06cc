// The status line across the top of the screen, over a save of the strip.
#include <new>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/ui_session.h"

namespace talpa {

void ShowStatus(UiSession& s, std::string_view text) {
  ClearStatus(s);
  Gfx& g = s.gfx;
  StatusState& st = s.status;
  const int line_height = s.display.LineHeight;
  const int32_t size = GfxImageSize(g, GfxMaxX(g) + 1, line_height + 1);
  if (size <= 0) return;
  try {
    st.StatusSave.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    st.StatusSave.clear();
    return;  // no memory: the message is not shown
  }
  // The block's lower-left corner is (0, LineHeight): it covers rows 0..LineHeight.
  GfxMoveTo(g, 0, line_height);
  st.status_width_bytes = ImageRowBytes(s, GfxMaxX(g) + 1);
  st.status_height = line_height + 1;
  GfxGetImage(g, st.StatusSave, st.status_width_bytes, st.status_height);
  st.status_saved = true;
  const WordBox strip{0, GfxMaxX(g), 0, line_height};
  st.status_words = g.words.Inside(strip);

  // The message draws in its own colours and leaves the caller's state as it was.
  DrawState caller;
  SaveDrawState(s, caller);
  GfxSetColor(g, s.display.Scheme.BarBack);
  GfxFillRect(g, 0, GfxMaxX(g), 0, line_height);
  GfxSetColor(g, s.display.Scheme.BarText);
  SetJustify(s, -1, 1);
  GfxMoveTo(g, 4, 1);
  GfxText(g, text, static_cast<int>(text.size()));
  g.words.MarkPrompt(strip, text);
  RestoreDrawState(s, caller);
}

void ClearStatus(UiSession& s) {
  Gfx& g = s.gfx;
  StatusState& st = s.status;
  if (!st.status_saved) return;
  // The strip goes back as it was taken, even if the mode has changed since.
  GfxMoveTo(g, 0, st.status_height - 1);
  GfxPutImage(g, st.StatusSave, st.status_width_bytes, st.status_height);
  g.words.Restore(st.status_words);
  DiscardStatus(s);
}

void DiscardStatus(UiSession& s) {
  s.status.StatusSave.clear();
  s.status.StatusSave.shrink_to_fit();
  s.status.status_saved = false;
  s.status.status_words.clear();
}

void Chirp(UiSession& s) {
  for (const uint32_t hz : {1000u, 2000u, 4000u}) {
    SpeakerTone(s.platform, hz);
    PauseMs(s.platform, 80);
  }
  SpeakerOff(s.platform);
}

}  // namespace talpa
