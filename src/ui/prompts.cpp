// Prompts built on the message box: accept or abandon, any key, one line of text.
#include <string>

#include "gfx/gfx.h"
#include "platform/input/bios_keys.h"
#include "platform/presentation/dos_case.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/ui_session.h"

namespace talpa {

namespace {

constexpr int kMaxLines = 20;

// Repaints the whole row before drawing the text, so a character taken off by backspace
// disappears. The inset of 4 pixels stays clear of the frame line, which OpenMessageBox draws 3
// pixels inside the box.
void DrawEntryRow(UiSession& s, int x, int y) {
  Gfx& g = s.gfx;
  const StatusState& st = s.status;
  GfxSetColor(g, s.display.Scheme.BarBack);
  GfxFillRect(g, st.BoxLeft + 4, st.BoxRight - 4, y, y + s.display.LineHeight);
  GfxSetColor(g, s.display.Scheme.BarText);
  GfxMoveTo(g, x, y);
  GfxText(g, st.TextBuffer.view(), static_cast<int>(st.TextBuffer.size()));
}

// A box that waits tells its lines as its prompt.
void SetBoxPrompt(UiSession& s) {
  const StatusState& st = s.status;
  std::string lines;
  for (int i = 1; i <= st.MessageCount; ++i) {
    if (!lines.empty()) lines += ' ';
    lines += st.MessageLines[i].view();
  }
  s.gfx.words.SetPrompt(lines);
}

}  // namespace

void AcceptOrAbandon(UiSession& s) {
  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  FlushInput(s);
  HidePointer(s);
  ShowStatus(s, ptr.MouseButtons > 0 ? "L=Accept R=Abandon" : "[Enter]=Accept [Esc]=Abandon");
  const UntimedWait untimed(s.platform);
  do {
    PollInput(s);
    // Lets a small y or n answer as well. Enter and Esc need no case here, because PollInput
    // reports them as a left and a right click.
    in.LastKey = UpperCaseByte(in.LastKey);
    if (in.LeftClick) in.LastKey = 'Y';
    if (in.RightClick) in.LastKey = 'N';
  } while (in.LastKey != 'Y' && in.LastKey != 'N');
  // An answer typed as a letter sets the click flag too, so a caller can test either LastKey or
  // the clicks.
  if (in.LastKey == 'Y') in.LeftClick = true;
  if (in.LastKey == 'N') in.RightClick = true;
  s.gfx.words.Input(in.LastKey == 'Y' ? "accepted" : "abandoned");
  ClearStatus(s);
}

void PromptAccept(UiSession& s, int x, int y) {
  OpenMessageBox(s, x, y);
  SetBoxPrompt(s);
  AcceptOrAbandon(s);
  CloseMessageBox(s);
}

void PromptKey(UiSession& s, int x, int y) {
  FlushInput(s);
  OpenMessageBox(s, x, y);
  SetBoxPrompt(s);
  WaitForKey(s);
  CloseMessageBox(s);
}

void PromptText(UiSession& s, int x, int y) {
  StatusState& st = s.status;
  InputState& in = s.input;
  MeasureMessages(s);
  // Reserves a row for the entry below the text. It holds a space, not an empty string, because
  // OpenMessageBox measures again and would not count an empty last line.
  if (st.MessageCount < kMaxLines) st.MessageLines[st.MessageCount + 1] = " ";
  OpenMessageBox(s, x, y);
  SetBoxPrompt(s);

  SetJustify(s, 0, 1);
  st.TextBuffer.Clear();
  const int entry_x = st.BoxLeft + 8 + st.MessageWidth / 2;
  const int entry_y = MessageLineY(s, st.MessageCount);
  const int char_width = MessageCharWidth(s);
  do {
    FlushInput(s);
    const UntimedWait untimed(s.platform);
    do {
      PollInput(s);
    } while (in.LastKey == key::kNone);
    // The entry may grow as wide as the message: at a width of 160 and 8-pixel characters, the
    // 20th character is taken (19 * 8 = 152) and the 21st is not.
    if (in.LastKey > 31 && static_cast<int>(st.TextBuffer.size()) * char_width < st.MessageWidth) {
      st.TextBuffer.Push(static_cast<char>(in.LastKey));
    }
    if (in.LastKey == key::kBackspace) st.TextBuffer.PopBack();
    DrawEntryRow(s, entry_x, entry_y);
  } while (in.LastKey != key::kEnter && in.LastKey != key::kEsc);
  // Esc leaves the typed characters in TextBuffer; LastKey is what tells the caller how the entry
  // ended.
  s.gfx.words.Input(in.LastKey == key::kEsc ? std::string("typed nothing (Esc)")
                                            : "typed: " + WordsUtf8(st.TextBuffer.view()));
  CloseMessageBox(s);
}

}  // namespace talpa
