/*
 * Gives tests built on KitTest a fresh session and reads what was drawn straight from video
 * memory, as pixel sets or colour counts. SetUp starts each test in mode 16. Calling SetUpKit
 * again changes the mode by replacing the session, so references taken earlier from g() or video()
 * are no longer valid.
 */
#pragma once
// A kit on a fresh headless session, and pixel-set helpers for the kit tests.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "support/test_session.h"

namespace talpa::test {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

class KitTest : public ::testing::Test {
 protected:
  void SetUpKit(int mode, Adapter adapter = Adapter::kSvga, bool no_mouse = false) {
    Options o;
    o.adapter = adapter;
    o.no_mouse = no_mouse;
    session_ = MakeTestSession(o);
    // Points into the session that session_ owns, so both are set together.
    g_ = &session_->gfx;
    GfxSetMode(*g_, mode);
  }
  void SetUp() override { SetUpKit(16); }

  Gfx& g() { return *g_; }
  VideoMemory& video() { return g_->platform->video; }

  // Every pixel that is not colour 0.
  PixelSet Lit() {
    PixelSet out;
    const VideoMemory& v = video();
    for (int y = 0; y < v.height_px; ++y) {
      for (int x = 0; x < v.width_px; ++x) {
        if (v.pixels[static_cast<std::size_t>(y) * v.width_px + x] != 0) out.insert({x, y});
      }
    }
    return out;
  }
  int CountColour(int c) {
    int n = 0;
    for (uint8_t p : video().pixels) n += p == c;
    return n;
  }

  std::unique_ptr<Session> session_;
  Gfx* g_ = nullptr;
};

// All bounds are inclusive; reversed ones give an empty set.
inline PixelSet RectPixels(int x0, int x1, int y0, int y1) {
  PixelSet out;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) out.insert({x, y});
  }
  return out;
}

}  // namespace talpa::test
