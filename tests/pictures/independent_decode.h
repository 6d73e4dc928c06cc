/*
 * Runs an outside decoder as a child process and turns its standard output into a Decoded.
 * PcxToPpm gets a binary PPM and hands it to ParsePpm; Pillow gets one text line followed by raw
 * bytes. Tests ask HavePcxToPpm or HavePillow first, because both programs are expected at fixed
 * paths. Callers must check ok before using pixels, since a failed decode may still have filled in
 * some sizes.
 */
#pragma once
// Decodes pictures with programs that share no code with the player, for
// comparing pixel by pixel: netpbm's pcxtoppm and Pillow (Debian's python3-pil).

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {

struct Decoded {
  bool ok = false;
  std::string error;
  std::string mode;  // Pillow's image mode; "RGB" for pcxtoppm
  int width = 0, height = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the first frame's rectangle
  std::vector<uint8_t> numbers;        // colour numbers, when the mode has them
  std::vector<uint8_t> rgb;            // 3 bytes a pixel

  // Points into rgb without a bounds check, and stays valid only while that vector is unchanged.
  // With a width of 10, pixel (2, 1) starts at byte 36.
  const uint8_t* Rgb(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};

inline bool HavePcxToPpm() {
  return std::filesystem::exists("/usr/bin/pcxtoppm");
}

inline std::string PillowScript() {
  return std::string(TALPA_SOURCE_DIR) + "/tests/pictures/pillow_decode.py";
}

inline bool HavePillow() {
  return std::filesystem::exists("/usr/bin/python3") &&
         RunCommand("/usr/bin/python3", {"-c", "import PIL"}).exit_code == 0;
}

// Header fields of a binary PPM, skipping comments; false on anything else.
inline bool ParsePpm(const std::string& data, Decoded& d) {
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  in >> magic >> d.width >> d.height >> maxval;
  if (magic != "P6" || maxval != 255 || d.width <= 0 || d.height <= 0) return false;
  // Exactly one whitespace byte separates the maximum from the pixels. Skipping more could swallow
  // pixel bytes that happen to equal a space or newline.
  in.get();
  const auto at = static_cast<std::size_t>(in.tellg());
  const std::size_t n = static_cast<std::size_t>(d.width) * d.height * 3;
  if (data.size() < at + n) return false;
  d.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  d.x1 = d.width;
  d.y1 = d.height;
  d.mode = "RGB";
  return d.ok = true;
}

inline Decoded PcxToPpm(const std::string& path) {
  Decoded d;
  const RunResult r = RunCommand("/usr/bin/pcxtoppm", {path});
  if (r.exit_code != 0 || !ParsePpm(r.out, d)) d.error = r.err;
  return d;
}

inline Decoded Pillow(const std::string& path, bool truncated_too = false) {
  Decoded d;
  std::vector<std::string> args{PillowScript(), path};
  if (truncated_too) args.push_back("truncated");
  const RunResult r = RunCommand("/usr/bin/python3", args);
  // Only the first newline ends the header; later ones may be pixel data.
  const std::size_t eol = r.out.find('\n');
  if (r.exit_code != 0 || eol == std::string::npos) {
    d.error = "pillow_decode.py failed: " + r.err;
    return d;
  }
  std::istringstream head(r.out.substr(0, eol));
  std::string word;
  head >> word;
  if (word != "ok") {
    d.error = r.out.substr(0, eol);
    return d;
  }
  head >> d.mode >> d.width >> d.height >> d.x0 >> d.y0 >> d.x1 >> d.y1;
  const std::size_t pixels = static_cast<std::size_t>(d.width) * d.height;
  const bool numbered = d.mode == "1" || d.mode == "P" || d.mode == "L";
  const std::size_t want = (numbered ? pixels : 0) + pixels * 3;
  // A 10 x 4 picture in mode P needs 40 + 120 = 160 bytes, in RGB 120. The exact match keeps the
  // copies below within the output.
  if (r.out.size() - eol - 1 != want) {
    d.error = "pillow_decode.py: unexpected output size";
    return d;
  }
  auto data = r.out.begin() + static_cast<std::ptrdiff_t>(eol + 1);
  if (numbered) {
    d.numbers.assign(data, data + static_cast<std::ptrdiff_t>(pixels));
    data += static_cast<std::ptrdiff_t>(pixels);
  }
  d.rgb.assign(data, r.out.end());
  d.ok = true;
  return d;
}

}  // namespace talpa::test
