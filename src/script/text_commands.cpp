// The t commands: one text line, a text block, the text viewer.
#include "script/text_commands.h"

#include <string>

#include "gfx/gfx.h"
#include "platform/capped_string.h"
#include "script/language.h"
#include "script/reader.h"
#include "script/script_session.h"
#include "script/text.h"
#include "ui/input.h"

namespace talpa {

namespace {

// The rest of the command line from `ParsePos`.
std::string Rest(const ScriptSession& s) {
  // ParsePos counts from 1; a position of 0 or past the end gives an empty string.
  const ReaderState& r = s.script.reader;
  const std::string_view line = r.CommandLine.view();
  return r.ParsePos >= 1 && r.ParsePos <= line.size() ? std::string(line.substr(r.ParsePos - 1))
                                                      : std::string();
}

// The command line holds position and font, and the text is the whole next script line. The font
// must be copied out before ReadLine replaces CommandLine.
void TextLine(ScriptSession& s, int justify_x) {
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  const CappedString<80> font(Rest(s));
  SetJustify(s, justify_x, 0);
  ReadLine(s);
  GfxMoveTo(s.gfx, x, y);
  const std::string text = s.script.reader.CommandLine.str();
  DrawText(s, text, font);
  s.script.reader.CommandLine = "  ";
}

void TextBlock(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  const CappedString<80> font(Rest(s));
  SetJustify(s, -1, 1);
  // A looping script never runs out of bytes; the block then ends after one
  // pass over the buffer at most.
  const int64_t max_lines = std::max<int64_t>(r.BytesLeft, 0) + kScriptBufferSize + 1;
  // Line i sits i line heights below y: with y 20 and height 8 the third line is at 36.
  for (int64_t i = 0; i < max_lines; ++i) {
    // On the first pass the block's font is not selected yet, but the height is multiplied by 0
    // there. From the second pass on, DrawText has selected it.
    MeasureLineHeight(s);
    ReadLine(s);
    GfxMoveTo(s.gfx, x, y + s.drawing.FontLineHeight * static_cast<int>(i));
    if (r.CommandLine == kTextBlockEnd) break;
    const std::string text = r.CommandLine.str();
    DrawText(s, text, font);
    // Tested after drawing, so a last line that uses up the script's bytes still appears.
    if (r.BytesLeft <= 0) break;
  }
}

void TextViewer(ScriptSession& s, std::string_view search_phrase) {
  ReaderState& r = s.script.reader;
  for (int i = 1; i <= 4; ++i) r.Args[i] = ReadNumber(s);
  // Drawing nothing selects the font for the viewer. It has to come before ReadLine, which
  // replaces the line that holds the font name.
  DrawText(s, "", Rest(s));
  ReadLine(s);
  // The second line is parsed from its first character: the mode number, then the file name.
  r.ParsePos = 1;
  const int16_t mode = ReadNumber(s);
  const std::string file = Rest(s);
  if (s.handlers.live_text) {
    // The request only views `file` and the phrase, so a handler that needs the names after it
    // returns must copy them.
    s.handlers.live_text(LiveTextRequest{r.Args[1], r.Args[2], r.Args[3], r.Args[4], file,
                                         search_phrase, static_cast<uint8_t>(mode & 0xFF)});
  }
  r.CommandLine = "  ";
}

}  // namespace

void TextCommand(ScriptSession& s, std::string_view search_phrase) {
  ReaderState& r = s.script.reader;
  r.ParsePos = 3;
  switch (r.CommandLine.At1(2)) {
    case 'i':
      TextLine(s, 0);
      break;
    case 'l':
      TextLine(s, -1);
      break;
    case 'e':
      TextBlock(s);
      break;
    case 'v':
      TextViewer(s, search_phrase);
      break;
    default:
      ReadNumber(s);
      ReadNumber(s);
      break;
  }
  ReleaseFont(s);
  // A GLY text may switch colours inside its line (byte 127): what follows
  // draws in the script's colour again.
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
}

void StrokeCommand(ScriptSession& s) {
  DrawStrokeText(s);
}

}  // namespace talpa
