// GIF decoding through giflib from memory. giflib stops at the end of the
// bytes it is given, and every record it reads consumes input, so every loop
// here ends.
#include "gfx/gif_decode.h"

#include "gfx/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace talpa::gif {

namespace {

using picture::PaletteKind;
using picture::Refusal;
using picture::Verdict;

// Storage the decoder overwrites, not cleared first (the page's older
// standard library lacks make_unique_for_overwrite).
std::unique_ptr<uint8_t[]> Uncleared(std::size_t size) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<uint8_t[]>(size);
#else
  return std::unique_ptr<uint8_t[]>(new uint8_t[size]);
#endif
}

// giflib hands back in UserData the pointer given to DGifOpen, so each read lands in the GifReader
// that owns the handle. A count below `wanted` tells giflib that the read failed.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<GifReader*>(gif->UserData);
  return reader ? reader->Take(out, wanted) : 0;
}

bool SideOk(int v) {
  return v >= 1 && v <= picture::kMaxSide;
}

std::string Str(int v) {
  return std::to_string(v);
}

// giflib's error codes in an author's words. giflib also says "read failed"
// for values it rejects, so a file that has bytes left was not cut short.
Verdict ErrorVerdict(int error, const char* where, bool at_end) {
  // Codes without a case of their own reach the default, where at_end alone separates a file that
  // stopped early from one whose bytes giflib rejected.
  switch (error) {
    case D_GIF_ERR_NOT_GIF_FILE:
      return picture::Refuse(Refusal::kUnknownFormat, "not a GIF picture");
    case D_GIF_ERR_NOT_ENOUGH_MEM:
    case D_GIF_ERR_DATA_TOO_BIG:
      return picture::Refuse(Refusal::kTooLarge, std::string("GIF too large ") + where);
    default:
      if (at_end) return picture::Refuse(Refusal::kDamaged, std::string("GIF cut short ") + where);
      return picture::Refuse(Refusal::kDamaged, std::string("damaged GIF ") + where);
  }
}

// Skips one extension block and its sub-blocks; false on a read error.
bool SkipExtension(GifFileType* gif) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  // giflib sets the block to null at the zero-length sub-block that closes an extension. Leaving
  // earlier would make the next record read start inside the extension's data.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// Rows in the order an interlaced image stores them.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // Pass k starts at row kStart[k] and moves on by kStep[k]. With height 10 the passes give 0 8,
  // then 4, then 2 6, then 1 3 5 7 9. A pass that starts at or below the bottom edge adds nothing,
  // so each row appears exactly once at any height.
  constexpr std::array<int, 4> kStart{0, 4, 2, 1};
  constexpr std::array<int, 4> kStep{8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

// The smallest number of bits that can number `count` entries, at most 8: 5 gives 3, 16 gives 4,
// 256 gives 8. Counts of 0 and 1 give 0.
int TableBits(int count) {
  int bits = 0;
  while ((1 << bits) < count && bits < 8) ++bits;
  return bits;
}

}  // namespace

void GifReader::Closer::operator()(GifFileType* gif) const {
  int error = 0;
  DGifCloseFile(gif, &error);
}

int GifReader::Take(uint8_t* out, int wanted) {
  // Both tests come before the unsigned arithmetic below: a negative `wanted` would turn into a
  // huge size there. Near the end the count is shortened: with 10 bytes, pos_ at 8 and 5 wanted, 2
  // are copied.
  if (wanted <= 0 || pos_ >= file_.size()) return 0;
  const std::size_t n = std::min(file_.size() - pos_, static_cast<std::size_t>(wanted));
  std::memcpy(out, file_.data() + pos_, n);
  pos_ += n;
  return static_cast<int>(n);
}

const char* GifReader::Version() const {
  // Without a handle there is no version to ask for. A refusal later in Open keeps the handle, so
  // the version can still be read then.
  if (!gif_) return "";
  const char* v = DGifGetGifVersion(gif_.get());  // "GIF87a" or "GIF89a"
  return std::strlen(v) > 3 ? v + 3 : v;
}

Verdict GifReader::Open() {
  if (file_.empty())
    return picture::Refuse(Refusal::kUnknownFormat, "empty file, not a GIF picture");
  int error = 0;
  // DGifOpen already calls ReadFromMemory for the header and the screen size. The handle keeps
  // `this`, so the reader must stay at the same address for as long as gif_ is open.
  gif_.reset(DGifOpen(this, ReadFromMemory, &error));
  if (!gif_) return ErrorVerdict(error, "in its header", AtEnd());
  GifFileType* gif = gif_.get();
  frame_.screen_width = gif->SWidth;
  frame_.screen_height = gif->SHeight;
  if (!SideOk(gif->SWidth) || !SideOk(gif->SHeight)) {
    if (gif->SWidth > picture::kMaxSide || gif->SHeight > picture::kMaxSide) {
      return picture::Refuse(Refusal::kTooLarge, "GIF screen of " + Str(gif->SWidth) + " x " +
                                                     Str(gif->SHeight) +
                                                     " pixels is larger than 4096 x 4096");
    }
    return picture::Refuse(Refusal::kDamaged, "GIF screen of " + Str(gif->SWidth) + " x " +
                                                  Str(gif->SHeight) + " pixels");
  }
  // Walks the records up to the first image: extensions are skipped, the image descriptor leaves
  // the loop, and anything else is a refusal.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK)
      return ErrorVerdict(gif->Error, "before its image", AtEnd());
    if (type == EXTENSION_RECORD_TYPE) {
      if (!SkipExtension(gif)) return ErrorVerdict(gif->Error, "in an extension block", AtEnd());
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) {
      return picture::Refuse(Refusal::kDamaged, "GIF without an image");
    }
    if (DGifGetImageDesc(gif) != GIF_OK) {
      // The descriptor ends with the LZW code size, which GIF caps at 8 bits.
      if (!AtEnd() && pos_ > 0 && file_[pos_ - 1] > 8) {
        return picture::Refuse(Refusal::kDamaged, "GIF image with an LZW code size of " +
                                                      Str(file_[pos_ - 1]) + " (at most 8)");
      }
      return ErrorVerdict(gif->Error, "in its image descriptor", AtEnd());
    }
    // giflib reads the descriptor through us and ends with the LZW code size.
    min_code_size_ = file_[pos_ - 1];
    break;
  }
  const GifImageDesc& desc = gif->Image;
  frame_.left = desc.Left;
  frame_.top = desc.Top;
  frame_.width = desc.Width;
  frame_.height = desc.Height;
  frame_.interlaced = desc.Interlace;
  if (desc.Width > picture::kMaxSide || desc.Height > picture::kMaxSide) {
    return picture::Refuse(Refusal::kTooLarge, "GIF image of " + Str(desc.Width) + " x " +
                                                   Str(desc.Height) +
                                                   " pixels is larger than 4096 x 4096");
  }
  if (!SideOk(desc.Width) || !SideOk(desc.Height) || desc.Left < 0 || desc.Top < 0) {
    return picture::Refuse(Refusal::kDamaged, "GIF image of " + Str(desc.Width) + " x " +
                                                  Str(desc.Height) + " pixels");
  }
  // The image's own table wins over the global one. With neither, colours stays empty and the
  // palette stays kNone.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (map) {
    frame_.palette = desc.ColorMap ? PaletteKind::kGifLocal : PaletteKind::kGifGlobal;
    const int count = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < count; ++i) {
      frame_.colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    frame_.table_bits = TableBits(count);
  }
  return {};
}

// Needs an Open that accepted the image: the width is then at least 1, which the division into
// rows relies on, and the file stands right at the image data.
Verdict GifReader::ReadRows(const RowSink& row) {
  GifFileType* gif = gif_.get();
  if (!gif) return picture::Refuse(Refusal::kDamaged, "GIF not opened");
  // The data blocks joined, then decoded at once (giflib's line reader is the
  // slow part of reading a GIF).
  std::vector<uint8_t> data;
  // The joined blocks cannot outgrow the bytes left in the file, so the inserts below never
  // reallocate.
  data.reserve(file_.size() - std::min(pos_, file_.size()));
  int code_size = 0;
  GifByteType* block = nullptr;
  bool blocks_ok = DGifGetCode(gif, &code_size, &block) == GIF_OK;
  while (blocks_ok && block != nullptr) {
    // The first byte of a block is its length and the data follows it. A failed read ends the
    // loop, but the blocks joined so far are still decoded, which is how a cut file yields its
    // upper rows.
    data.insert(data.end(), block + 1, block + 1 + block[0]);
    blocks_ok = DGifGetCodeNext(gif, &block) == GIF_OK;
  }
  const auto w = static_cast<std::size_t>(frame_.width);
  // Not cleared: only the rows the decoder completed are handed on.
  const std::size_t size = w * static_cast<std::size_t>(frame_.height);
  const auto pixels = Uncleared(size);
  const LzwResult lzw = DecodeLzw(data, min_code_size_, std::span<uint8_t>(pixels.get(), size));
  // The division drops an unfinished row: 1000 pixels at width 320 make 3 complete rows.
  const int complete = static_cast<int>(lzw.pixels / w);

  // Colour numbers beyond the table count as 0; the LZW roots bound them.
  const int table = frame_.colours.empty() ? 256 : static_cast<int>(frame_.colours.size());
  // Roots stay below 1 << min_code_size_, so a table of at least that size needs no check. 16
  // colours with code size 4 skip it; with code size 8, values 16 to 255 are possible and it runs.
  const bool check_table = table < (1 << std::clamp(min_code_size_, 1, 8));
  // The image is clipped to the file's own screen.
  const int visible_w = std::clamp(frame_.screen_width - frame_.left, 0, frame_.width);
  const int visible_h = std::clamp(frame_.screen_height - frame_.top, 0, frame_.height);
  const std::vector<int> order = RowOrder(frame_.height, frame_.interlaced);
  // `k` counts rows as stored and finds the pixels; `y` is the row's place in the image, counted
  // from the image's own top. In an interlaced image k = 1 is y = 8.
  for (int k = 0; k < complete; ++k) {
    const int y = order[static_cast<std::size_t>(k)];
    // Must go on rather than stop, because a later interlace pass returns to rows further up.
    if (y >= visible_h) continue;
    uint8_t* line = &pixels[static_cast<std::size_t>(k) * w];
    if (check_table) {
      for (int x = 0; x < visible_w; ++x) {
        if (line[x] >= table) line[x] = 0;
      }
    }
    // The span points into a buffer that is freed on return, so a sink that wants to keep the
    // pixels has to copy them.
    row(y, std::span<const uint8_t>(line, static_cast<std::size_t>(visible_w)));
  }
  if (complete >= frame_.height) return {};
  // Without damage, the rows are missing because the data ran out or the end code came early.
  const bool cut = !lzw.damaged;
  return picture::Refuse(Refusal::kPartial,
                         "the image data " + std::string(cut ? "ends" : "is damaged") + " after " +
                             Str(complete) + " of " + Str(frame_.height) + " rows");
}

// Goes on from where ReadRows left the file, past the first image's last sub-block. The trailer,
// an unknown record or a read error ends the count.
int GifReader::CountMoreFrames() {
  GifFileType* gif = gif_.get();
  int frames = 0;
  while (gif) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK) break;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!SkipExtension(gif)) break;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) break;
      // Counted as soon as the descriptor is read, so an image whose data is then cut short is
      // still included.
      ++frames;
      int code_size = 0;
      GifByteType* block = nullptr;
      if (DGifGetCode(gif, &code_size, &block) != GIF_OK) break;
      bool ok = true;
      while (ok && block != nullptr) ok = DGifGetCodeNext(gif, &block) == GIF_OK;
      if (!ok) break;
    } else {
      break;
    }
  }
  return frames;
}

picture::PictureInfo Describe(std::span<const uint8_t> file) {
  picture::PictureInfo info;
  info.format = "GIF";
  GifReader reader(file);
  info.verdict = reader.Open();
  info.version = reader.Version();
  const GifFrame& f = reader.Frame();
  info.x0 = f.left;
  info.y0 = f.top;
  info.width = f.width;
  info.height = f.height;
  info.interlaced = f.interlaced;
  info.palette = f.palette;
  // Without a colour table the picture is described as 8 bits, 256 colours; a table of 16 gives 4
  // bits.
  info.bits = f.table_bits ? f.table_bits : 8;
  info.colours = 1 << info.bits;
  if (!info.verdict.Shown()) return info;
  // The sink discards the rows; the decoding is run for its verdict and to move the file past the
  // image data, which CountMoreFrames needs.
  info.verdict = reader.ReadRows([](int, std::span<const uint8_t>) {});
  if (info.verdict.Whole()) info.frames = 1 + reader.CountMoreFrames();
  return info;
}

}  // namespace talpa::gif
