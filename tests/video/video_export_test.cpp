// --export-video through the binary, looked at with FFmpeg's own tools: the
// streams and their shape, the pictures at the moments of <snap> points
// against the snapshots scaled by ImageMagick, the sound against
// --audio-out of the same run, and the same bytes from the same options.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_session.h"
#include "video/video_probe.h"

namespace talpa {
namespace {

const std::string kDemo = std::string(TALPA_SOURCE_DIR) + "/demo";

struct Container {
  const char* extension;
  const char* video;
  const char* audio;
  bool lossless;
};
constexpr Container kContainers[] = {
    {".mp4", "h264", "aac", false},
    {".webm", "vp9", "opus", false},
    {".mkv", "ffv1", "flac", true},
};

// Scripted input whose every event comes while the run waits at the menu
// box, so each is delivered when it is due: 30 ms after the one before, plus
// its waits. The moments of the snapshots follow from the keys alone.
struct Keys {
  std::string text;
  std::vector<std::pair<std::string, double>> snaps;  // file, second
  double last_ms = 0;

  void Add(uint32_t wait_ms, const std::string& token) {
    text += "<wait " + std::to_string(wait_ms) + ">" + token;
    last_ms += 30 + wait_ms;
  }
  void Snap(uint32_t wait_ms, const std::string& path) {
    Add(wait_ms, "<snap " + path + ">");
    snaps.emplace_back(path, last_ms / 1000.0);
  }
};

// The demo's 640 x 480 screens: the title, the gradient and the sunset
// (the first, sixth and seventh of its list), each long finished drawing
// when its snapshot is taken.
Keys DemoKeys(const std::string& dir) {
  Keys k;
  k.Snap(8000, dir + "/title.png");
  k.Add(500, "n");
  for (int i = 0; i < 4; ++i) k.Add(7000, "n");
  k.Snap(6000, dir + "/gradient.png");
  k.Add(500, "n");
  k.Snap(5000, dir + "/sunset.png");
  return k;
}

class VideoExport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveFfmpeg())
      GTEST_SKIP() << "ffmpeg and ffprobe are not installed (deps/debian.txt)";
    dir_ = test::MakeTempDir("video");
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(VideoExport, PicturesAtTheSnapshotsAreTheSnapshotsScaled) {
  const Keys keys = DemoKeys(dir_);
  for (const Container& c : kContainers) {
    const std::string video = dir_ + "/keys" + c.extension;
    const test::RunResult r = test::RunTalpa(
        {"--export-video", video, "--video-height", "960", "--keys", keys.text, kDemo}, dir_);
    ASSERT_EQ(r.exit_code, 0) << c.extension << ": " << r.err;
    EXPECT_EQ(r.err, "") << "no progress where stderr is no terminal";
    EXPECT_EQ(r.out, "") << "no banner";
    const std::vector<double> times = test::FrameTimes(video);
    ASSERT_GT(times.size(), 3u) << c.extension;
    for (const auto& [png, seconds] : keys.snaps) {
      // A 640 x 480 mode at 960 rows: every pixel a 2 x 2 block.
      const std::string expected = test::ScaledSnapshot(png, 1280, 960);
      ASSERT_EQ(expected.size(), 1280u * 960 * 3) << png;
      const std::string shown = test::DecodeFrame(video, test::FrameAt(times, seconds));
      ASSERT_EQ(shown.size(), expected.size()) << c.extension << " at " << seconds;
      if (c.lossless) {
        EXPECT_TRUE(shown == expected)
            << c.extension << ": the picture at " << seconds << " s differs from " << png
            << " (mean error " << test::MeanError(shown, expected) << ")";
      } else {
        // The palette's colours through BT.709 4:2:0 and a lossy codec.
        EXPECT_LT(test::MeanError(shown, expected), 3.0) << c.extension << " at " << seconds;
      }
    }
  }
}

TEST_F(VideoExport, TheSoundIsTheRunsOwnTrack) {
  const Keys keys = DemoKeys(dir_);
  // The same run without a video: --seed 0 and no programs, as a video has.
  const std::string wav = dir_ + "/run.wav";
  const test::RunResult played = test::RunTalpa(
      {"--headless", "--seed", "0", "--safe", "--keys", keys.text, "--audio-out", wav, kDemo},
      dir_);
  ASSERT_EQ(played.exit_code, 0) << played.err;
  const std::vector<int16_t> track = test::WavSamples(wav);
  ASSERT_GT(track.size(), 48000u * 40);
  ASSERT_GT(*std::max_element(track.begin(), track.end()), 1000) << "the demo sounds";
  for (const Container& c : kContainers) {
    const std::string video = dir_ + "/sound" + c.extension;
    const test::RunResult r = test::RunTalpa(
        {"--export-video", video, "--video-height", "240", "--keys", keys.text, kDemo}, dir_);
    ASSERT_EQ(r.exit_code, 0) << c.extension << ": " << r.err;
    const std::vector<int16_t> sound = test::DecodeSound(video);
    if (c.lossless) {
      EXPECT_TRUE(sound == track) << c.extension << ": " << sound.size() << " samples against "
                                  << track.size();
    } else {
      // Within one video frame of the track's length, and the same sound.
      EXPECT_NEAR(static_cast<double>(sound.size()), static_cast<double>(track.size()), 800.0)
          << c.extension;
      EXPECT_GT(test::Correlation(sound, track), 0.99) << c.extension;
    }
  }
}

TEST_F(VideoExport, TheDemosWalkHasItsStreamsShapeAndLength) {
  for (const Container& c : kContainers) {
    const std::string video = dir_ + "/walk" + c.extension;
    const std::string wav = dir_ + "/walk" + c.extension + ".wav";
    const test::RunResult r = test::RunTalpa(
        {"--export-video", video, "--video-height", "480", "--audio-out", wav, kDemo}, dir_);
    ASSERT_EQ(r.exit_code, 0) << c.extension << ": " << r.err;
    EXPECT_EQ(r.err, "");
    auto probe = test::ProbeVideo(video);
    EXPECT_EQ(probe["format.nb_streams"], "2") << c.extension;
    EXPECT_EQ(probe["streams.stream.0.codec_type"], "video");
    EXPECT_EQ(probe["streams.stream.0.codec_name"], c.video);
    EXPECT_EQ(probe["streams.stream.0.width"], "640");
    EXPECT_EQ(probe["streams.stream.0.height"], "480");
    EXPECT_EQ(probe["streams.stream.0.sample_aspect_ratio"], "1:1") << c.extension;
    EXPECT_EQ(probe["streams.stream.0.display_aspect_ratio"], "4:3") << c.extension;
    EXPECT_EQ(probe["streams.stream.0.color_primaries"], "bt709") << c.extension;
    if (c.lossless) {
      EXPECT_EQ(probe["streams.stream.0.pix_fmt"], "bgr0");
      EXPECT_EQ(probe["streams.stream.0.color_range"], "pc");
    } else {
      EXPECT_EQ(probe["streams.stream.0.pix_fmt"], "yuv420p") << c.extension;
      EXPECT_EQ(probe["streams.stream.0.color_space"], "bt709") << c.extension;
      EXPECT_EQ(probe["streams.stream.0.color_range"], "tv") << c.extension;
    }
    EXPECT_EQ(probe["streams.stream.1.codec_type"], "audio");
    EXPECT_EQ(probe["streams.stream.1.codec_name"], c.audio);
    EXPECT_EQ(probe["streams.stream.1.sample_rate"], "48000");
    EXPECT_EQ(probe["streams.stream.1.channels"], "1");
    // As long as the run, to a frame: the run's own track says how long it was.
    const std::vector<int16_t> track = test::WavSamples(wav);
    const double run_s = static_cast<double>(track.size()) / 48000.0;
    EXPECT_GT(run_s, 60.0) << "every screen of the demo, with its pauses and looks";
    EXPECT_NEAR(std::stod(probe["format.duration"]), run_s, 1.0 / 60) << c.extension;
    // The last picture stands to the end.
    const std::vector<double> times = test::FrameTimes(video);
    ASSERT_FALSE(times.empty());
    EXPECT_NEAR(times.back(), run_s, 2.0 / 60) << c.extension;
    if (c.lossless) {
      EXPECT_TRUE(test::DecodeSound(video) == track) << "the walk's sound is its --audio-out";
    }
  }
}

TEST_F(VideoExport, TheSameOptionsMakeTheSameBytes) {
  for (const Container& c : kContainers) {
    // The demo's walk; MP4 at the full 1080 rows, the others smaller.
    const std::vector<std::string> height = c.extension == std::string(".mp4")
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{"--video-height", "240"};
    std::string bytes[2];
    for (int i = 0; i < 2; ++i) {
      const std::string video = dir_ + "/same" + std::to_string(i) + c.extension;
      std::vector<std::string> args = {"--export-video", video};
      args.insert(args.end(), height.begin(), height.end());
      args.push_back(kDemo);
      const test::RunResult r = test::RunTalpa(args, dir_);
      ASSERT_EQ(r.exit_code, 0) << c.extension << ": " << r.err;
      bytes[i] = test::ReadFile(video);
    }
    EXPECT_GT(bytes[0].size(), 10000u) << c.extension;
    EXPECT_TRUE(bytes[0] == bytes[1]) << c.extension << ": two runs differ";
  }
}

TEST_F(VideoExport, APresentationWithoutSoundHasASilentTrack) {
  test::WriteFile(dir_ + "/QUIET.SCR", "mode6\rO4\rRF0 0 639 479\rD1500\r");
  for (const Container& c : kContainers) {
    const std::string video = dir_ + "/quiet" + c.extension;
    const test::RunResult r = test::RunTalpa(
        {"--export-video", video, "--video-height", "240", "--video-dwell", "500", "QUIET.SCR"},
        dir_);
    ASSERT_EQ(r.exit_code, 0) << c.extension << ": " << r.err;
    auto probe = test::ProbeVideo(video);
    EXPECT_EQ(probe["streams.stream.1.codec_name"], c.audio) << c.extension;
    // The pause and the look at the end: 2 s.
    EXPECT_NEAR(std::stod(probe["format.duration"]), 2.0, 1.0 / 60) << c.extension;
    const std::vector<int16_t> sound = test::DecodeSound(video);
    EXPECT_NEAR(static_cast<double>(sound.size()), 96000.0, 800.0) << c.extension;
    int loudest = 0;
    for (const int16_t v : sound) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_EQ(loudest, 0) << c.extension;
  }
}

TEST_F(VideoExport, MaxTimeDoesNotCutIt) {
  test::WriteFile(dir_ + "/ONE.SCR", "mode6\rO4\rRF0 0 639 479\r");
  const std::string video = dir_ + "/long.mkv";
  const test::RunResult r =
      test::RunTalpa({"--export-video", video, "--video-height", "240", "--max-time", "1000",
                      "--keys", "<wait 3000>n", "ONE.SCR"},
                     dir_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("--max-time"), std::string::npos) << r.err;
  // The screen waits for its key, which comes at 3030 ms and ends the run.
  EXPECT_NEAR(std::stod(test::ProbeVideo(video)["format.duration"]), 3.03, 1.0 / 60);
}

}  // namespace
}  // namespace talpa
