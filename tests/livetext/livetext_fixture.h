#pragma once
// Live Text tests: a headless session in mode 16 in a temporary directory,
// the viewer opened through a tv screen, and the window compared with rows
// drawn independently.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "livetext/live_text.h"
#include "program/session.h"
#include "script/reader.h"
#include "script/text.h"
#include "support/png_reader.h"
#include "support/test_session.h"
#include "ui/input.h"

namespace talpa::lttest {

// The window of most tests: five rows of the 15-pixel mode-16 font.
inline constexpr int kX1 = 16, kY1 = 40, kX2 = 320, kY2 = 40 + 5 * 15;
inline constexpr int kBack = 1;

// "Line 01" .. "Line NN", each ended by `eol`.
inline std::string NumberedLines(int from, int to, const std::string& eol = "\r\n") {
  std::string out;
  for (int i = from; i <= to; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %02d", i);
    out += line + eol;
  }
  return out;
}

inline std::vector<std::string> Rows(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %02d", i);
    out.emplace_back(line);
  }
  return out;
}

using Pixels = std::vector<uint8_t>;

inline Pixels Region(const Pixels& frame, int width, int x1, int y1, int x2, int y2) {
  Pixels out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out.push_back(frame[static_cast<std::size_t>(y) * width + x]);
  }
  return out;
}

inline Pixels ReadPngPixels(const std::string& path) {
  return test::ReadPng(path).pixels;
}

class LiveTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("livetext");
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  std::unique_ptr<Session> NewSession(const std::string& keys, Options o = {}, int mode = 16,
                                      bool mouse = false) {
    o.no_mouse = !mouse;
    auto s = test::MakeTestSession(o, keys);
    SetVideoMode(*s, mode);
    GfxSetColor(s->gfx, kBack);
    GfxFillRect(s->gfx, 0, GfxMaxX(s->gfx), 20, GfxMaxY(s->gfx));
    GfxSetColor(s->gfx, 15);
    return s;
  }

  // Opens the viewer through a tv screen; false when the run ended instead
  // (the scripted keys ran out while the viewer waited).
  static bool RunTv(Session& s, const std::string& file, int mode_byte = 0,
                    const std::string& phrase = "", int x1 = kX1, int y1 = kY1, int x2 = kX2,
                    int y2 = kY2) {
    test::WriteFile("SCREEN.SCR", "tv" + std::to_string(x1) + " " + std::to_string(y1) + " " +
                                      std::to_string(x2) + " " + std::to_string(y2) +
                                      " DEFAULT\r\n" + std::to_string(mode_byte) + " " + file +
                                      "\r\n");
    s.script.reader.ScreenName = "SCREEN.SCR";
    try {
      RunScript(s, phrase);
    } catch (const RunEnd&) {
      return false;
    }
    return true;
  }

  // What the five-row area looks like with these rows drawn in `row_count`
  // rows (highlighted rows black on 7).
  static Pixels Expected(const std::vector<std::string>& rows, int row_count = 5,
                         const std::set<int>& highlighted = {}, int x1 = kX1, int y1 = kY1,
                         int x2 = kX2) {
    auto s = test::MakeTestSession({}, "");
    SetVideoMode(*s, 16);
    Gfx& g = s->gfx;
    GfxSetColor(g, kBack);
    GfxFillRect(g, 0, GfxMaxX(g), 20, GfxMaxY(g));
    SetJustify(*s, -1, 1);
    const int h = s->display.LineHeight;
    for (int r = 0; r < row_count; ++r) {
      const bool hi = highlighted.count(r) > 0;
      GfxSetColor(g, hi ? 7 : kBack);
      GfxFillRect(g, x1, x2, y1 + r * h, y1 + (r + 1) * h);
      GfxMoveTo(g, x1, y1 + r * h);
      GfxSetColor(g, hi ? 0 : 15);
      if (r < static_cast<int>(rows.size()))
        DrawText(*s, rows[static_cast<std::size_t>(r)], "DEFAULT");
    }
    return Window(s->platform.video.pixels, 5, x1, y1, x2);
  }

  static Pixels Window(const Pixels& frame, int row_count = 5, int x1 = kX1, int y1 = kY1,
                       int x2 = kX2) {
    return Region(frame, 640, x1, y1, x2, y1 + row_count * 15);
  }
  static Pixels Window(const Session& s, int row_count = 5) {
    return Window(s.platform.video.pixels, row_count);
  }

  std::string dir_;
  std::filesystem::path old_dir_;
};

}  // namespace talpa::lttest
