// Build-time converter: the character ROM (CP437, cells 8 wide and 8, 14, 16
// high) from console-data's PSF fonts.
//
//   gen_rom_font <consolefonts dir> <output .cpp>
//
// Fonts carrying a Unicode table are looked up through CP437's Unicode
// equivalents; fonts without one are read by position where their code page
// agrees with CP437. Each glyph comes from the first source that has it.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// CP437 as the adapter shows it: the control positions are pictures.
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

struct Psf {
  int width = 0;
  int height = 0;
  int bytes_per_glyph = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<uint32_t, int> unicode;  // code point -> glyph (first one wins)
};

std::optional<std::vector<uint8_t>> ReadGz(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> data;
  std::array<uint8_t, 16384> chunk{};
  constexpr std::size_t kMaxBytes = 4u << 20;
  for (;;) {
    const int n = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n <= 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
    if (data.size() > kMaxBytes) break;
  }
  gzclose(f);
  if (data.empty()) return std::nullopt;
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

bool ReadGlyphs(const std::vector<uint8_t>& d, std::size_t at, std::size_t count, Psf& psf) {
  const std::size_t bpg = static_cast<std::size_t>(psf.bytes_per_glyph);
  if (count == 0 || count > 65536 || bpg == 0 || at + count * bpg > d.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    psf.glyphs.emplace_back(d.begin() + static_cast<long>(at + i * bpg),
                            d.begin() + static_cast<long>(at + (i + 1) * bpg));
  }
  return true;
}

std::optional<Psf> ParsePsf1(const std::vector<uint8_t>& d) {
  Psf psf;
  const int mode = d[2];
  psf.width = 8;
  psf.height = d[3];
  psf.bytes_per_glyph = psf.height;
  const std::size_t count = (mode & 1) ? 512 : 256;
  if (!ReadGlyphs(d, 4, count, psf)) return std::nullopt;
  if (mode & 2) {
    std::size_t p = 4 + count * static_cast<std::size_t>(psf.height);
    std::size_t glyph = 0;
    bool in_sequence = false;
    while (p + 1 < d.size() && glyph < count) {
      const uint32_t v = d[p] | d[p + 1] << 8;
      p += 2;
      if (v == 0xFFFF) {
        ++glyph;
        in_sequence = false;
      } else if (v == 0xFFFE) {
        in_sequence = true;
      } else if (!in_sequence) {
        psf.unicode.emplace(v, static_cast<int>(glyph));
      }
    }
  }
  return psf;
}

// Decodes one UTF-8 character at d[p]; advances p. 0xFFFFFFFF on a bad byte.
uint32_t NextUtf8(const std::vector<uint8_t>& d, std::size_t end, std::size_t& p) {
  const uint8_t b = d[p++];
  int more = 0;
  uint32_t v = 0;
  if (b < 0x80) return b;
  if ((b & 0xE0) == 0xC0) {
    more = 1;
    v = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    more = 2;
    v = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    more = 3;
    v = b & 0x07;
  } else
    return 0xFFFFFFFF;
  while (more-- > 0) {
    if (p >= end || (d[p] & 0xC0) != 0x80) return 0xFFFFFFFF;
    v = v << 6 | (d[p++] & 0x3F);
  }
  return v;
}

std::optional<Psf> ParsePsf2(const std::vector<uint8_t>& d) {
  if (d.size() < 32) return std::nullopt;
  Psf psf;
  const uint32_t header_size = Le32(d, 8);
  const uint32_t flags = Le32(d, 12);
  const uint32_t count = Le32(d, 16);
  psf.bytes_per_glyph = static_cast<int>(Le32(d, 20));
  psf.height = static_cast<int>(Le32(d, 24));
  psf.width = static_cast<int>(Le32(d, 28));
  if (psf.width != 8 || psf.bytes_per_glyph != psf.height) return std::nullopt;
  if (!ReadGlyphs(d, header_size, count, psf)) return std::nullopt;
  if (flags & 1) {
    std::size_t p = header_size + static_cast<std::size_t>(count) * psf.bytes_per_glyph;
    std::size_t glyph = 0;
    bool in_sequence = false;
    while (p < d.size() && glyph < count) {
      if (d[p] == 0xFF) {
        ++p;
        ++glyph;
        in_sequence = false;
      } else if (d[p] == 0xFE) {
        ++p;
        in_sequence = true;
      } else {
        const uint32_t v = NextUtf8(d, d.size(), p);
        if (!in_sequence && v != 0xFFFFFFFF) psf.unicode.emplace(v, static_cast<int>(glyph));
      }
    }
  }
  return psf;
}

std::optional<Psf> LoadPsf(const std::string& path) {
  auto data = ReadGz(path);
  if (!data || data->size() < 4) return std::nullopt;
  const auto& d = *data;
  if (d[0] == 0x36 && d[1] == 0x04) return ParsePsf1(d);
  if (d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) return ParsePsf2(d);
  return std::nullopt;
}

// How a source font's positions relate to CP437.
enum class Lookup {
  kUnicode,     // through the font's Unicode table
  kCp865,       // by position: CP865 differs from CP437 only at 9B, 9D, AF
  kCp866Shared  // by position: CP866 agrees with CP437 in 00-7F and B0-DF
};

bool PositionAgrees(Lookup how, int ch) {
  switch (how) {
    case Lookup::kUnicode:
      return false;
    case Lookup::kCp865:
      return ch != 0x9B && ch != 0x9D && ch != 0xAF;
    case Lookup::kCp866Shared:
      return ch < 0x80 || (ch >= 0xB0 && ch <= 0xDF);
  }
  return false;
}

struct Source {
  const char* file;
  Lookup how;
};

struct Cell {
  int height;
  std::vector<Source> sources;
};

bool BuildCell(const std::string& dir, const Cell& cell, std::vector<uint8_t>& out) {
  out.assign(256 * static_cast<std::size_t>(cell.height), 0);
  std::array<bool, 256> done{};
  for (const Source& src : cell.sources) {
    auto psf = LoadPsf(dir + "/" + src.file);
    if (!psf || psf->height != cell.height || psf->width != 8) continue;
    for (int ch = 0; ch < 256; ++ch) {
      if (done[ch]) continue;
      int glyph = -1;
      if (src.how == Lookup::kUnicode) {
        if (ch == 0) continue;  // the blank cell 0 has no Unicode equivalent
        auto it = psf->unicode.find(kCp437[ch]);
        if (it != psf->unicode.end()) glyph = it->second;
      } else if (PositionAgrees(src.how, ch)) {
        glyph = ch;
      }
      if (glyph < 0 || static_cast<std::size_t>(glyph) >= psf->glyphs.size()) continue;
      std::copy(psf->glyphs[glyph].begin(), psf->glyphs[glyph].end(),
                out.begin() + static_cast<long>(ch) * cell.height);
      done[ch] = true;
    }
  }
  done[0] = true;  // cell 0 stays blank when no positional font gave it
  int missing = 0;
  for (int ch = 0; ch < 256; ++ch) {
    if (!done[ch]) {
      std::fprintf(stderr, "gen_rom_font: no 8x%d glyph for CP437 0x%02X\n", cell.height, ch);
      ++missing;
    }
  }
  return missing == 0;
}

void WriteArray(std::FILE* f, const char* name, const std::vector<uint8_t>& bytes) {
  std::fprintf(f, "extern const uint8_t %s[%zu];\nconst uint8_t %s[%zu] = {", name, bytes.size(),
               name, bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::fprintf(f, "%s0x%02X,", i % 16 == 0 ? "\n  " : " ", bytes[i]);
  }
  std::fprintf(f, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_rom_font <consolefonts dir> <output .cpp>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Cell> cells = {
      {8,
       {{"cp865-8x8.psf.gz", Lookup::kCp865},
        {"lat1-08.psf.gz", Lookup::kUnicode},
        {"alt-8x8.psf.gz", Lookup::kCp866Shared}}},
      {14,
       {{"cp865-8x14.psf.gz", Lookup::kCp865},
        {"lat1-14.psf.gz", Lookup::kUnicode},
        {"alt-8x14.psf.gz", Lookup::kCp866Shared}}},
      {16,
       {{"default8x16.psf.gz", Lookup::kUnicode},
        {"cp865-8x16.psf.gz", Lookup::kCp865},
        {"alt-8x16.psf.gz", Lookup::kCp866Shared}}},
  };
  std::vector<std::vector<uint8_t>> tables;
  for (const Cell& cell : cells) {
    std::vector<uint8_t> table;
    if (!BuildCell(dir, cell, table)) {
      std::fprintf(stderr,
                   "gen_rom_font: the character ROM needs console-data's fonts in %s "
                   "(install the package console-data)\n",
                   dir.c_str());
      return 1;
    }
    tables.push_back(std::move(table));
  }
  const std::string out_path = argv[2];
  const std::string tmp_path = out_path + ".tmp";
  std::FILE* f = std::fopen(tmp_path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "gen_rom_font: cannot write %s\n", tmp_path.c_str());
    return 1;
  }
  std::fprintf(f, "// Generated by gen_rom_font from console-data. Do not edit.\n");
  std::fprintf(f, "#include <cstdint>\n\nnamespace talpa {\n\n");
  WriteArray(f, "kRomFont8x8", tables[0]);
  WriteArray(f, "kRomFont8x14", tables[1]);
  WriteArray(f, "kRomFont8x16", tables[2]);
  std::fprintf(f, "}  // namespace talpa\n");
  const bool ok = std::fclose(f) == 0;
  if (!ok || std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
    std::fprintf(stderr, "gen_rom_font: cannot write %s\n", out_path.c_str());
    return 1;
  }
  return 0;
}
