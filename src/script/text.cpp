// Text services shared by the t commands, the Live Text viewer and the
// puzzle: font selection, drawing, measuring, and stroke text.
#include "script/text.h"

#include <string>

#include "gfx/gfx.h"
#include "script/reader.h"
#include "script/script_session.h"

namespace talpa {

namespace {

constexpr std::string_view kDefaultFont = "DEFAULT";
constexpr std::size_t kMaxFontName = 8;  // a longer name cannot name a font file

// Caps the count at 32767, so a longer string is drawn and measured only up to there.
int Length(std::string_view text) {
  return static_cast<int>(std::min<std::size_t>(text.size(), 0x7fff));
}

void DrawBuiltIn(ScriptSession& s, std::string_view text) {
  Gfx& g = s.gfx;
  if (GfxGetMode(g) != mode::kHercules) {
    GfxText(g, text, Length(text));
    return;
  }
  // The Hercules characters are placed one by one on an 8-pixel pitch.
  int x = GfxGetX(g);
  const int y = GfxGetY(g);
  // JustifyX 0 means centred: x moves left by half the text's width, so 10 characters at x 100
  // start at x 60. It is done by hand because each character below is positioned separately.
  if (s.input.JustifyX == 0) x -= (Length(text) * 8) / 2;
  for (int i = 0; i < Length(text); ++i) {
    GfxMoveTo(g, x + i * 8, y);
    GfxText(g, text.substr(static_cast<std::size_t>(i), 1), 1);
  }
}

}  // namespace

// Selects the font, then draws. A font stays loaded across calls with the same name, so a run of
// lines loads it once. A name that is too long or fails to load turns into DEFAULT, and the
// built-in characters are used. An empty text just selects the font.
void DrawText(ScriptSession& s, std::string_view text, std::string_view font_name) {
  std::string name(font_name);
  if (name != s.drawing.CurrentFont.view() || !s.drawing.FontLoaded) {
    // The old font goes before the new one loads, and FontLoaded is cleared first so that a failed
    // load leaves it false.
    FontFree(s.gfx, -1);
    s.drawing.FontLoaded = false;
    if (name != kDefaultFont) {
      const int slot = name.size() <= kMaxFontName ? FontLoad(s.gfx, name + ".GLY") : 0;
      if (slot == 0) {
        name = kDefaultFont;
      } else {
        s.drawing.FontLoaded = true;
      }
    }
    s.drawing.CurrentFont = name;
  }
  if (s.drawing.CurrentFont == kDefaultFont || !s.drawing.FontLoaded) {
    DrawBuiltIn(s, text);
  } else {
    FontDrawText(s.gfx, text, Length(text));
  }
}

// Measures in the font last selected by DrawText, so select first. Built-in characters count 8
// pixels each.
int TextWidth(ScriptSession& s, std::string_view text) {
  if (s.drawing.CurrentFont == kDefaultFont) return Length(text) * 8;
  return FontTextWidth(s.gfx, text, Length(text));
}

void MeasureLineHeight(ScriptSession& s) {
  if (s.drawing.CurrentFont == kDefaultFont) {
    s.drawing.FontLineHeight = s.display.LineHeight;
  } else {
    s.drawing.FontLineHeight = static_cast<uint8_t>(FontTextHeight(s.gfx, "Yy", 2));
  }
}

// CurrentFont keeps its name; the cleared FontLoaded is what makes the next DrawText load it
// again.
void ReleaseFont(ScriptSession& s) {
  FontFree(s.gfx, -1);
  s.drawing.FontLoaded = false;
}

void DrawStrokeText(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  Gfx& g = s.gfx;
  s.drawing.BoldStroke = r.CommandLine.At1(2) == 'B';
  r.ParsePos = 3;
  const int size = ReadNumber(s);
  const int ratio = ReadNumber(s);
  const int angle = ReadNumber(s);
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  GfxSetColor(g, ReadNumber(s));
  const std::string_view line = r.CommandLine.view();
  // ParsePos counts from 1 and now stands after the six numbers, so the remainder of the line is
  // the text. The copy keeps it independent of CommandLine.
  const std::string text(r.ParsePos <= line.size() ? line.substr(r.ParsePos - 1) : "");
  GfxSetAngle(g, angle);
  GfxSetSize(g, size);
  // A ratio of 20 is 1.0 and 30 is 1.5.
  GfxSetRatio(g, ratio / 20.0);
  const int n = Length(text);
  GfxMoveTo(g, x, y);
  GfxStrokeText(g, text, n, 0);
  if (s.drawing.BoldStroke) {
    // Bold is the same text drawn again one pixel right, diagonally and down, which thickens each
    // stroke to about two pixels.
    constexpr int kOffsets[3][2] = {{1, 0}, {1, 1}, {0, 1}};
    for (const auto& d : kOffsets) {
      GfxMoveTo(g, x + d[0], y + d[1]);
      GfxStrokeText(g, text, n, 0);
    }
  }
  // The command's colour holds for this text alone.
  GfxSetColor(g, s.drawing.CurrentColor);
  r.CommandLine = "  ";
}

}  // namespace talpa
