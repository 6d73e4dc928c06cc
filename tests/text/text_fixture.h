/*
 * Gives each test a fresh temporary directory as its working directory, runs scripts there in a
 * session, and turns the frame into sets of (x, y) pixels that can be moved, bounded and compared.
 * A test makes its session with NewSession, passes it to Run and then reads it with LitPixels.
 * Files are written by relative name, so they depend on SetUp having changed the directory, a
 * setting the whole process shares.
 */
#pragma once
// A headless session in mode 16 running scripts from a temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "display/video_mode.h"
#include "program/session.h"
#include "script/reader.h"
#include "support/test_session.h"

namespace talpa::test {

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the frame that is not 0 (or that has `colour` when given).
inline PixelSet LitPixels(const Session& s, int colour = -1) {
  PixelSet lit;
  const VideoMemory& v = s.platform.video;
  for (int y = 0; y < v.height_px; ++y) {
    for (int x = 0; x < v.width_px; ++x) {
      const uint8_t p = v.pixels[static_cast<std::size_t>(y) * v.width_px + x];
      if (colour < 0 ? p != 0 : p == colour) lit.insert({x, y});
    }
  }
  return lit;
}

inline PixelSet Shifted(const PixelSet& in, int dx, int dy) {
  PixelSet out;
  for (const auto& [x, y] : in) out.insert({x + dx, y + dy});
  return out;
}

struct Box {
  // The bounds start reversed so that the first pixel sets all four; an empty set leaves max at
  // -1, below min.
  int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
};
inline Box BoundingBox(const PixelSet& lit) {
  Box b;
  for (const auto& [x, y] : lit) {
    b.min_x = std::min(b.min_x, x);
    b.max_x = std::max(b.max_x, x);
    b.min_y = std::min(b.min_y, y);
    b.max_y = std::max(b.max_y, y);
  }
  return b;
}

class ScriptDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("text");
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The old directory comes back first, since some systems refuse to remove the current one.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<Session> NewSession(int mode = 16, Options options = {},
                                      const std::string& keys = "") {
    auto s = MakeTestSession(options, keys);
    SetVideoMode(*s, mode);
    return s;
  }
  // Runs `script` (lines joined by CR LF) as a screen script.
  static void Run(Session& s, const std::string& script) {
    WriteFile("SCREEN.SCR", script);
    s.script.reader.ScreenName = "SCREEN.SCR";
    RunScript(s, "");
  }

  std::string dir_;
  std::filesystem::path old_dir_;
};

}  // namespace talpa::test
