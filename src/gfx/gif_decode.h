#pragma once
// Decoding GIF files from memory through giflib, record by record: the first
// image of the file, interlaced or not, with its local or the global colour
// table. Used by the kit's display, --check, the picture tool and the fuzzers.

#include <gif_lib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "gfx/picture_verdict.h"

namespace talpa::gif {

// Where and how large the first image is, and the colours it brings.
struct GifFrame {
  int screen_width = 0, screen_height = 0;
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  picture::PaletteKind palette = picture::PaletteKind::kNone;
  std::vector<picture::PictureRgb> colours;  // empty: keep the current palette
  int table_bits = 0;                        // the colour table's size as bits (0: none)
};

class GifReader {
 public:
  explicit GifReader(std::span<const uint8_t> file) : file_(file) {}

  // Reads up to the first image's descriptor; a refusal says why not.
  picture::Verdict Open();
  const GifFrame& Frame() const { return frame_; }
  const char* Version() const;

  // Hands each row of the first image, top row first as shown (an
  // interlaced image's rows in their places), clipped to the file's screen.
  // Indices beyond the colour table count as 0. A data error keeps the rows
  // decoded before it (kPartial).
  using RowSink = std::function<void(int y, std::span<const uint8_t> pixels)>;
  picture::Verdict ReadRows(const RowSink& row);

  // After ReadRows: the images after the first one, as far as they can be read.
  int CountMoreFrames();

  // giflib's read callback: the next bytes of the file, 0 past its end.
  int Take(uint8_t* out, int wanted);

 private:
  bool AtEnd() const { return pos_ >= file_.size(); }
  struct Closer {
    void operator()(GifFileType* gif) const;
  };
  std::span<const uint8_t> file_;
  std::size_t pos_ = 0;
  std::unique_ptr<GifFileType, Closer> gif_;
  GifFrame frame_;
  int min_code_size_ = 0;
};

// Header, first image and frames, as the picture tool's `info` shows them.
picture::PictureInfo Describe(std::span<const uint8_t> file);

}  // namespace talpa::gif
