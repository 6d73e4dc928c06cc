#pragma once
// A temp directory as the current directory, and a headless session in a
// graphics mode, for playing small scripts written by each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "display/video_mode.h"
#include "program/session.h"
#include "script/commands.h"
#include "script/play_screen.h"
#include "script/reader.h"
#include "support/test_session.h"

namespace talpa::test {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    dir_ = MakeTempDir("script");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Session& Start(int mode = 16, const std::string& keys = "", Options options = {}) {
    session_ = MakeTestSession(options, keys);
    SetVideoMode(*session_, mode);
    return *session_;
  }
  void Write(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ + "/" + name, bytes);
  }
  // Plays `script` as the screen "T.SCR".
  void Play(const std::string& script) {
    Write("T.SCR", script);
    session_->script.reader.ScreenName = "T.SCR";
    PlayScreen(*session_, "");
  }
  int Pixel(int x, int y) const { return GfxGetPixel(session_->gfx, x, y); }
  // Pixels of colour c within the rectangle (inclusive).
  int Count(int c, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
    return n;
  }
  int CountAll(int c) const {
    return Count(c, 0, 0, GfxMaxX(session_->gfx), GfxMaxY(session_->gfx));
  }

  std::filesystem::path old_cwd_;
  std::string dir_;
  std::unique_ptr<Session> session_;
};

}  // namespace talpa::test
