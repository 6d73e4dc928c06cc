// Message boxes of up to 20 lines over the picture, up to four deep, each
// over a save of what it covers.
#include <algorithm>
#include <new>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "gfx/mode_numbers.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/ui_session.h"

namespace talpa {

namespace {

constexpr int kMaxLines = 20;
// Boxes deeper than four are still drawn and counted in BoxDepth, but they get no save, so closing
// one does not put the picture back.
constexpr int kMaxSaves = 4;

// Copies the picture and the recorded words under the box into `save`. When the image size is not
// positive or memory runs out, `saved` stays false, the box is drawn all the same, and
// CloseMessageBox skips the restore.
void SaveBoxArea(UiSession& s, BoxSave& save) {
  StatusState& st = s.status;
  Gfx& g = s.gfx;
  const int width_px = st.BoxRight - st.BoxLeft + 12;
  // The shadow falls 8 pixels below the box, so rows BoxTop to BoxBottom + 8 inclusive make
  // BoxBottom - BoxTop + 9.
  const int height = st.BoxBottom - st.BoxTop + 9;
  save.block.clear();
  save.saved = false;
  const int32_t size = GfxImageSize(g, width_px, height);
  if (size <= 0) return;
  try {
    save.block.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    save.block.clear();
    return;  // drawn without a save
  }
  // Whole bytes: a width that ends inside a byte (nine-pixel characters on
  // Hercules) still saves the last columns of the shadow.
  const int pixels_per_byte = 8 / std::max(1, ImageRowBytes(s, 8));
  // Rounded up: at 8 pixels a byte, a width of 107 gives (107 + 7) / 8 = 14 bytes, which cover 112
  // pixels.
  save.width_bytes = (width_px + pixels_per_byte - 1) / pixels_per_byte;
  save.height = height;
  save.x = st.BoxLeft;
  // The block is taken and put back from its lower-left corner, so y is the shadow's last row; y -
  // height + 1 below leads back to BoxTop.
  save.y = static_cast<int16_t>(st.BoxBottom + 8);
  GfxMoveTo(g, save.x, save.y);
  GfxGetImage(g, save.block, save.width_bytes, save.height);
  save.saved = true;
  save.words = g.words.Inside({save.x, save.x + width_px - 1, save.y - height + 1, save.y});
}

}  // namespace

int MessageCharWidth(const UiSession& s) {
  return s.display.VideoMode == mode::kHercules ? 9 : 8;
}

int MessageTextX(const UiSession& s) {
  const StatusState& st = s.status;
  return st.CenterMessages ? st.BoxLeft + 8 + st.MessageWidth / 2 : st.BoxLeft + 8;
}

int MessageLineY(const UiSession& s, int line) {
  return s.status.BoxTop + 6 + s.display.LineHeight * (line - 1);
}

void ClearMessageLines(UiSession& s) {
  for (auto& line : s.status.MessageLines) line.Clear();
  s.status.MessageCount = 0;
}

void AddMessageLine(UiSession& s, std::string_view text) {
  StatusState& st = s.status;
  // A 21st line is dropped without notice. The count goes up before the store because slot 0 is
  // not used.
  if (st.MessageCount >= kMaxLines) return;
  ++st.MessageCount;
  st.MessageLines[st.MessageCount] = text;
}

void MeasureMessages(UiSession& s) {
  StatusState& st = s.status;
  std::size_t longest = 0;
  st.MessageCount = 0;
  for (int i = 1; i <= kMaxLines; ++i) {
    const std::size_t length = st.MessageLines[i].size();
    if (length > 0) st.MessageCount = static_cast<uint8_t>(i);
    if (length > longest) longest = length;
  }
  st.MessageWidth = static_cast<int16_t>(longest * MessageCharWidth(s));
}

void OpenMessageBox(UiSession& s, int x, int y) {
  StatusState& st = s.status;
  Gfx& g = s.gfx;
  const ColorScheme& scheme = s.display.Scheme;
  const int line_height = s.display.LineHeight;
  DrawState caller;
  SaveDrawState(s, caller);
  // CloseMessageBox falls back on this copy when the box is too deep to have a slot of its own.
  s.input.SharedDrawState = caller;
  HidePointer(s);
  MeasureMessages(s);

  // A negative x or y asks for centring on that axis. With ScreenCenterX 320 and a text width of
  // 160, the box runs from 320 - 80 - 8 = 232 to 232 + 160 + 15 = 407.
  st.BoxLeft = static_cast<int16_t>(x >= 0 ? x : s.display.ScreenCenterX - st.MessageWidth / 2 - 8);
  st.BoxTop = static_cast<int16_t>(
      y >= 0 ? y : s.display.ScreenCenterY - (line_height * st.MessageCount) / 2 - 8);
  st.BoxRight = static_cast<int16_t>(st.BoxLeft + st.MessageWidth + 15);
  st.BoxBottom = static_cast<int16_t>(st.BoxTop + line_height * (st.MessageCount + 1));

  if (st.BoxDepth < 255) ++st.BoxDepth;
  if (st.BoxDepth <= kMaxSaves) {
    BoxSave& save = st.BoxSaves[st.BoxDepth];
    SaveBoxArea(s, save);
    save.caller = caller;
  }

  GfxSetColor(g, scheme.ShadowColor);
  GfxFillRect(g, st.BoxLeft + 8, st.BoxRight + 8, st.BoxTop + 8, st.BoxBottom + 8);
  GfxSetColor(g, scheme.BarBack);
  GfxFillRect(g, st.BoxLeft, st.BoxRight, st.BoxTop, st.BoxBottom);
  GfxSetColor(g, scheme.FrameColor);
  GfxSetBoxDepth(g, 1, 1);
  GfxDrawBox(g, st.BoxLeft + 3, st.BoxRight - 3, st.BoxTop + 3, st.BoxBottom - 3);

  GfxSetColor(g, scheme.BarText);
  SetJustify(s, st.CenterMessages ? 0 : -1, 1);
  const int text_x = MessageTextX(s);
  for (int i = 1; i <= st.MessageCount; ++i) {
    const auto& line = st.MessageLines[i];
    GfxMoveTo(g, text_x, MessageLineY(s, i));
    GfxText(g, line.view(), static_cast<int>(line.size()));
  }
}

void CloseMessageBox(UiSession& s) {
  StatusState& st = s.status;
  // Each box puts back its own opener's state, so nested boxes and the
  // status line never hand one caller another's colour or justification.
  DrawState caller = s.input.SharedDrawState;
  if (st.BoxDepth > 0) {
    if (st.BoxDepth <= kMaxSaves) {
      BoxSave& save = st.BoxSaves[st.BoxDepth];
      caller = save.caller;
      if (save.saved) {
        GfxMoveTo(s.gfx, save.x, save.y);
        GfxPutImage(s.gfx, save.block, save.width_bytes, save.height);
        s.gfx.words.Restore(save.words);
      }
      // Done for a box without a saved picture too, so the slot is empty when the next box reaches
      // this depth.
      save.words.clear();
      save.block.clear();
      save.block.shrink_to_fit();
      save.saved = false;
    }
    --st.BoxDepth;
  }
  ClearMessageLines(s);
  RestoreDrawState(s, caller);
  ClearStatus(s);
}

}  // namespace talpa
