// Reading PSF (version 1 and 2, gzipped or not) and BDF fonts into cells.

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "lib/gly_font.h"

namespace talpa::tools {

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 96;
constexpr std::size_t kMaxFontBytes = 16 << 20;

// gzread passes a file without a gzip header through unchanged, so one path serves both kinds.
// Reading stops once the size limit is reached, which still counts as success; only a negative
// count from gzread is a read error.
bool ReadMaybeGzipped(const std::string& path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  uint8_t buf[65536];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0 && out.size() < kMaxFontBytes) {
    out.insert(out.end(), buf, buf + n);
  }
  const bool ok = n >= 0;
  gzclose(f);
  return ok;
}

// The caller must ensure that four bytes exist at this offset. The top byte is widened to unsigned
// before the shift, since a value of 0x80 or more would not fit a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Decodes one UTF-8 character at `at`; advances `at`.
uint32_t Utf8(const std::vector<uint8_t>& b, std::size_t& at) {
  const uint8_t c = b[at++];
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // The mask strips the length bits from the lead byte. For C3 A9, extra is 1 and the mask 0x1F,
  // leaving 3; adding the six bits 0x29 gives 0xE9.
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  while (extra-- > 0 && at < b.size()) cp = (cp << 6) | (b[at++] & 0x3F);
  return cp;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Anything that is not a hex digit counts as four blank pixels.
  return 0;
}

// Cells hold one byte per pixel, row by row. Characters the font lacks keep this blank cell and
// the full cell width as their advance.
void StartCells(SourceFont& out, int w, int h) {
  out.cell_width = w;
  out.cell_height = h;
  out.cells.assign(kCount, std::vector<uint8_t>(static_cast<std::size_t>(w * h), 0));
  out.advance.assign(kCount, w);
}

}  // namespace

bool LoadPsf(const std::string& path, SourceFont& out, std::string& error) {
  std::vector<uint8_t> b;
  if (!ReadMaybeGzipped(path, b)) {
    error = "cannot read " + path;
    return false;
  }
  std::size_t header = 0, glyphs = 0, bytes_per_glyph = 0;
  int width = 8, height = 0;
  bool has_table = false, psf2 = false;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    glyphs = (b[2] & 1) ? 512 : 256;
    has_table = (b[2] & 2) != 0;
    height = b[3];
    bytes_per_glyph = static_cast<std::size_t>(height);
    header = 4;
  } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572u) {
    psf2 = true;
    header = Le32(b, 8);
    has_table = (Le32(b, 12) & 1) != 0;
    glyphs = Le32(b, 16);
    bytes_per_glyph = Le32(b, 20);
    height = static_cast<int>(Le32(b, 24));
    width = static_cast<int>(Le32(b, 28));
  } else {
    error = path + ": not a PSF font";
    return false;
  }
  // Rows are padded to whole bytes, so a width of 12 takes 2 bytes.
  const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
  // The glyph loop further down indexes the buffer without checks of its own and relies on these
  // limits. A failure here leaves out untouched, because StartCells runs later.
  if (width < 1 || width > 64 || height < 1 || height > 64 || glyphs == 0 || glyphs > 65536 ||
      bytes_per_glyph < row_bytes * static_cast<std::size_t>(height) ||
      header + glyphs * bytes_per_glyph > b.size()) {
    error = path + ": damaged PSF font";
    return false;
  }
  // Which glyph shows each character: the unicode table when there is one,
  // else the glyph of the same number.
  std::map<uint32_t, std::size_t> glyph_of;
  if (has_table) {
    std::size_t at = header + glyphs * bytes_per_glyph;
    for (std::size_t g = 0; g < glyphs && at < b.size(); ++g) {
      bool in_sequence = false;
      while (at < b.size()) {
        if (psf2) {
          // 0xFF ends this glyph's list and 0xFE starts its sequences. Neither byte occurs in
          // UTF-8, so both are tested before decoding.
          if (b[at] == 0xFF) {
            ++at;
            break;
          }
          if (b[at] == 0xFE) {
            in_sequence = true;
            ++at;
            continue;
          }
          const uint32_t cp = Utf8(b, at);
          // Characters inside a sequence only stand for the glyph in combination, so they are not
          // mapped singly. emplace lets the first glyph that claims a character keep it.
          if (!in_sequence) glyph_of.emplace(cp, g);
        } else {
          if (at + 1 >= b.size()) {
            at = b.size();
            break;
          }
          const uint32_t cp = b[at] | (b[at + 1] << 8);
          at += 2;
          if (cp == 0xFFFF) break;
          if (cp == 0xFFFE) {
            in_sequence = true;
            continue;
          }
          if (!in_sequence) glyph_of.emplace(cp, g);
        }
      }
    }
  }
  StartCells(out, width, height);
  for (int i = 0; i < kCount; ++i) {
    const uint32_t ch = static_cast<uint32_t>(kFirst + i);
    std::size_t g = ch;
    if (has_table) {
      auto it = glyph_of.find(ch);
      if (it == glyph_of.end()) continue;
      g = it->second;
    }
    if (g >= glyphs) continue;
    const uint8_t* src = &b[header + g * bytes_per_glyph];
    auto& cell = out.cells[static_cast<std::size_t>(i)];
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t byte =
            src[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x / 8)];
        // The leftmost pixel is the highest bit: x = 9 reads bit 6 of the row's second byte.
        cell[static_cast<std::size_t>(y * width + x)] = (byte >> (7 - x % 8)) & 1;
      }
    }
  }
  return true;
}

bool LoadBdf(const std::string& path, SourceFont& out, std::string& error) {
  std::ifstream f(path);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  int ascent = -1, descent = -1, box_w = 0, box_h = 0;
  std::string line;
  std::string keyword;
  // Header first: the cell is the font's ascent plus descent.
  while (std::getline(f, line)) {
    std::istringstream in(line);
    in >> keyword;
    if (keyword == "FONTBOUNDINGBOX") in >> box_w >> box_h;
    if (keyword == "FONT_ASCENT") in >> ascent;
    if (keyword == "FONT_DESCENT") in >> descent;
    // Stopping here leaves the stream at the glyph records, where the second loop picks up.
    if (keyword == "CHARS") break;
  }
  // If either value is missing, both are replaced, which puts the baseline at the bottom edge of
  // the bounding box.
  if (ascent < 0 || descent < 0) {
    ascent = box_h;
    descent = 0;
  }
  const int height = ascent + descent;
  const int width = box_w;
  if (width < 1 || width > 255 || height < 1 || height > 255) {
    error = path + ": not a BDF font with a usable bounding box";
    return false;
  }
  StartCells(out, width, height);
  int encoding = -1, dwidth = width, bw = 0, bh = 0, bx = 0, by = 0;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    // Extracting from a blank line leaves the string as it was, so without this the previous
    // keyword would be handled again.
    keyword.clear();
    in >> keyword;
    if (keyword == "STARTCHAR") {
      // Forgets the previous character, so a glyph without an ENCODING line cannot draw into that
      // character's cell.
      encoding = -1;
      dwidth = width;
    } else if (keyword == "ENCODING") {
      in >> encoding;
    } else if (keyword == "DWIDTH") {
      in >> dwidth;
    } else if (keyword == "BBX") {
      in >> bw >> bh >> bx >> by;
    } else if (keyword == "BITMAP") {
      const bool wanted = encoding >= kFirst && encoding < kFirst + kCount;
      // BDF measures by upwards from the baseline. With ascent 12, bh 9 and by -2, the first line
      // lands in row 5.
      const int top = ascent - (by + bh);  // row of the bitmap's first line in the cell
      // Rows of unwanted glyphs are still consumed, so that their hex data is not parsed as
      // keywords.
      for (int row = 0; row < bh && std::getline(f, line); ++row) {
        if (!wanted) continue;
        auto& cell = out.cells[static_cast<std::size_t>(encoding - kFirst)];
        // Each hex digit covers four pixels, highest bit leftmost: x = 5 is bit 2 of the second
        // digit. A line that is too short leaves the remaining pixels blank.
        for (int x = 0; x < bw && x / 4 < static_cast<int>(line.size()); ++x) {
          const int nibble = HexDigit(line[static_cast<std::size_t>(x / 4)]);
          const int cx = bx + x;
          const int cy = top + row;
          // A glyph's box may reach outside the cell, for example with a negative bx; those pixels
          // are dropped.
          if (((nibble >> (3 - x % 4)) & 1) && cx >= 0 && cx < width && cy >= 0 && cy < height) {
            cell[static_cast<std::size_t>(cy * width + cx)] = 1;
          }
        }
      }
      if (wanted)
        out.advance[static_cast<std::size_t>(encoding - kFirst)] = std::clamp(dwidth, 1, 255);
    }
  }
  return true;
}

}  // namespace talpa::tools
