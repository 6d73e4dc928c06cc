// A video without scripted input: the presentation as a viewer who looks at
// everything sees it. Each screen is one colour, so the video's pictures in
// time say which screens came, in what order and for how long.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_session.h"
#include "video/video_probe.h"

namespace talpa {
namespace {

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kBlue{0, 0, 0xAA}, kGreen{0, 0xAA, 0}, kRed{0xAA, 0, 0}, kYellow{0xFF, 0xFF, 0x55},
    kCyan{0, 0xAA, 0xAA}, kWhite{0xFF, 0xFF, 0xFF};

struct Stretch {
  Rgb colour;
  double seconds;  // how long it stood
};

// The colour at the centre of each picture, joined where it stays the same.
std::vector<Stretch> Stretches(const std::string& video, double length_s) {
  constexpr int kW = 160, kH = 120;
  const std::vector<double> times = test::FrameTimes(video);
  const std::vector<std::string> frames = test::DecodeFrames(video, kW * kH * 3);
  std::vector<Stretch> out;
  for (std::size_t i = 0; i < frames.size() && i < times.size(); ++i) {
    const std::size_t at = (static_cast<std::size_t>(kH / 2) * kW + kW / 2) * 3;
    const Rgb c{static_cast<uint8_t>(frames[i][at]), static_cast<uint8_t>(frames[i][at + 1]),
                static_cast<uint8_t>(frames[i][at + 2])};
    const double until = i + 1 < times.size() ? times[i + 1] : length_s;
    if (!out.empty() && out.back().colour == c) {
      out.back().seconds += until - times[i];
    } else {
      out.push_back({c, until - times[i]});
    }
  }
  return out;
}

std::string Name(const Rgb& c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class VideoWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveFfmpeg())
      GTEST_SKIP() << "ffmpeg and ffprobe are not installed (deps/debian.txt)";
    dir_ = test::MakeTempDir("walk");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
  }
  // Plays the presentation in `dir_` into a video and gives its stretches.
  std::vector<Stretch> Walk(const std::vector<std::string>& args) {
    const std::string video = dir_ + "/walk.mkv";
    std::vector<std::string> all = {"--export-video", video, "--video-height", "120"};
    all.insert(all.end(), args.begin(), args.end());
    const test::RunResult r = test::RunTalpa(all, dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const double length = std::stod(test::ProbeVideo(video)["format.duration"]);
    return Stretches(video, length);
  }
  void Expect(const std::vector<Stretch>& got, const std::vector<Stretch>& want) {
    std::string seen;
    for (const Stretch& s : got) seen += " " + Name(s.colour) + " " + std::to_string(s.seconds);
    ASSERT_EQ(got.size(), want.size()) << "seen:" << seen;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(Name(got[i].colour), Name(want[i].colour)) << "stretch " << i << "; seen:" << seen;
      // A tick of the video, and the few ms the run's polls and jumps take.
      EXPECT_NEAR(got[i].seconds, want[i].seconds, 0.04) << "stretch " << i << "; seen:" << seen;
    }
  }
  std::string dir_;
};

void Screen(const std::string& dir, const std::string& name, int colour, const std::string& rest) {
  test::WriteFile(dir + "/" + name,
                  "mode6\rO" + std::to_string(colour) + "\rRF0 0 639 479\r" + rest);
}

TEST_F(VideoWalk, EveryScreenOnceWithItsPausesAndALookAtEachWait) {
  test::WriteFile(dir_ + "/show.cfg", "ONE.SCR\r\nTWO.SCR\r\nTHREE.SCR\r\n");
  // A pause, then a wait for a key (U) in the middle of the screen.
  Screen(dir_, "ONE.SCR", 1, "D500\rO2\rRF0 0 639 479\rU\rO14\rRF0 0 639 479\r");
  Screen(dir_, "TWO.SCR", 4, "D250\r");
  Screen(dir_, "THREE.SCR", 15, "");
  // At each wait, and after each screen where the menu box would wait, a
  // look of --video-dwell.
  Expect(Walk({"--video-dwell", "1000", "show.cfg"}),
         {{kBlue, 0.5}, {kGreen, 1.0}, {kYellow, 1.0}, {kRed, 1.25}, {kWhite, 1.0}});
}

TEST_F(VideoWalk, HotSpotsAreTouredAndJumpsFollowed) {
  test::WriteFile(dir_ + "/show.cfg", "MENU.SCR\r\nLAST.SCR\r\n");
  // A menu of two hot spots; the first leads to a screen that jumps back,
  // the second to one whose only hot spot leads back.
  Screen(dir_, "MENU.SCR", 4, "j0 0 319 479 SUBA.SCR\rj320 0 639 479 SUBB.SCR\r");
  Screen(dir_, "SUBA.SCR", 14, "D300\rJ MENU.SCR\r");
  Screen(dir_, "SUBB.SCR", 3, "j0 0 639 479 MENU.SCR\r");
  Screen(dir_, "LAST.SCR", 15, "");
  // The menu, its first target, the menu again, its second, the menu once
  // more with nothing left to take; then the list goes on.
  Expect(Walk({"--video-dwell", "1000", "show.cfg"}),
         {{kRed, 1.0}, {kYellow, 0.3}, {kRed, 1.0}, {kCyan, 1.0}, {kRed, 1.0}, {kWhite, 1.0}});
}

TEST_F(VideoWalk, AJumpLoopIsSeenRoundOnce) {
  test::WriteFile(dir_ + "/show.cfg", "PING.SCR\r\n");
  // A kiosk loop: two screens that jump to each other for ever.
  Screen(dir_, "PING.SCR", 2, "D400\rJ PONG.SCR\r");
  Screen(dir_, "PONG.SCR", 1, "D600\rJ PING.SCR\r");
  Expect(Walk({"--video-dwell", "700", "show.cfg"}), {{kGreen, 0.4}, {kBlue, 0.6 + 0.7}});
}

TEST_F(VideoWalk, ASingleScreenAndStart) {
  test::WriteFile(dir_ + "/show.cfg", "ONE.SCR\r\nTWO.SCR\r\n");
  Screen(dir_, "ONE.SCR", 1, "");
  Screen(dir_, "TWO.SCR", 4, "u\r");
  // A screen of its own, as the player plays one: its final wait is a look,
  // unless it says u.
  Expect(Walk({"--video-dwell", "800", "ONE.SCR"}), {{kBlue, 0.8}});
  // --start begins the list there.
  Expect(Walk({"--video-dwell", "800", "--start", "2", "show.cfg"}), {{kRed, 0.8}});
  EXPECT_EQ(Walk({"--video-dwell", "800", "TWO.SCR"}).size(), 1u);
}

}  // namespace
}  // namespace talpa
