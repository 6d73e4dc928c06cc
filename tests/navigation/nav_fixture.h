#pragma once
// Helpers of the navigation tests: a temp directory as the current directory,
// a headless session in a graphics mode, presentations whose screens mark
// themselves, and whole runs of the binary read back through their snapshot,
// sound log and resume file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "program/session.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::navtest {

// Thrown by the exit routine, so that a session whose scripted input ran out
// ends the test case instead of the test program.

// Screen k of a presentation sounds a tone of ToneOf(k) Hz (so the sound log
// lists the screens played, in order) and fills a box in colour k.
inline int ToneOf(int screen) {
  return 1000 + 10 * screen;
}
inline std::string MarkedScreen(int k) {
  return "S" + std::to_string(ToneOf(k)) + " 10\rO" + std::to_string(k % 16) +
         "\rRF300 100 400 200\r";
}
constexpr int kMarkX = 350, kMarkY = 150;  // inside every screen's box
constexpr int kGotoTone = 3000;            // the goto screen's tone

// The tones of a sound log other than silence, in order; screen numbers for
// the marked screens, -1 for the goto screen, 0 for anything else.
inline std::vector<int> PlayedScreens(const std::string& sound_log) {
  std::vector<int> played;
  std::istringstream in(sound_log);
  long ms = 0, hz = 0;
  while (in >> ms >> hz) {
    if (hz == 0) continue;
    if (hz == kGotoTone) {
      played.push_back(-1);
    } else {
      played.push_back(hz >= 1010 && hz < 3000 && hz % 10 == 0 ? static_cast<int>(hz - 1000) / 10
                                                               : 0);
    }
  }
  return played;
}

// The start times of the tones, in ms.
inline std::vector<long> ToneTimes(const std::string& sound_log) {
  std::vector<long> times;
  std::istringstream in(sound_log);
  long ms = 0, hz = 0;
  while (in >> ms >> hz)
    if (hz != 0) times.push_back(ms);
  return times;
}

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    dir_ = test::MakeTempDir("nav");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Session& Start(int mode = 16, const std::string& keys = "", bool no_mouse = false,
                 Adapter adapter = Adapter::kSvga) {
    Options o;
    o.no_mouse = no_mouse;
    o.adapter = adapter;
    session_ = test::MakeTestSession(o, keys);
    if (!SetVideoMode(*session_, mode)) ADD_FAILURE() << "mode " << mode << " not set";
    return *session_;
  }
  void Write(const std::string& name, const std::string& bytes) {
    test::WriteFile(dir_ + "/" + name, bytes);
  }
  std::string Read(const std::string& name) const { return test::ReadFile(dir_ + "/" + name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }

  // A list "talpa.cfg" of `count` marked screens S1, S2, ...
  void WritePresentation(int count) {
    std::string list;
    for (int k = 1; k <= count; ++k) {
      list += "S" + std::to_string(k) + "\r\n";
      Write("S" + std::to_string(k), MarkedScreen(k));
    }
    Write("talpa.cfg", list);
  }

  struct Run {
    int exit_code = -1;
    std::vector<int> played;
    std::vector<long> tone_ms;
    std::vector<std::vector<uint8_t>> snapshot;
    int Pixel(int x, int y) const {
      if (y < 0 || y >= static_cast<int>(snapshot.size())) return -1;
      if (x < 0 || x >= static_cast<int>(snapshot[y].size())) return -1;
      return snapshot[y][x];
    }
  };
  // Runs the binary headless in the temp dir with the scripted `keys`.
  Run RunKeys(const std::string& keys, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--snapshot", dir_ + "/snap.png", "--sound-log",
                                     dir_ + "/sound.log"};
    if (!keys.empty()) {
      args.push_back("--keys");
      args.push_back(keys);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::filesystem::remove(dir_ + "/snap.png");
    std::filesystem::remove(dir_ + "/sound.log");
    const test::RunResult r = test::RunTalpa(args, dir_);
    Run run;
    run.exit_code = r.exit_code;
    const std::string log = Read("sound.log");
    run.played = PlayedScreens(log);
    run.tone_ms = ToneTimes(log);
    run.snapshot = test::ReadIndexedRows(dir_ + "/snap.png");
    return run;
  }

  std::filesystem::path old_cwd_;
  std::string dir_;
  std::unique_ptr<Session> session_;
};

}  // namespace talpa::navtest
