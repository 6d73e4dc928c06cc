// --export-video's honest failures: what cannot be made is one line before
// anything runs; a disk that fills ends the run with one line and status 1,
// and leaves nothing behind. And the progress line, on a terminal only.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_session.h"
#include "video/video_probe.h"

namespace talpa {
namespace {

const std::string kDemo = std::string(TALPA_SOURCE_DIR) + "/demo";

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(VideoRefusal, WhatCannotBeMadeIsOneLineBeforeAnythingRuns) {
  const std::string dir = test::MakeTempDir("vrefuse");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--export-video", dir + "/show.avi"}, "unknown container '.avi'"},
      {{"--export-video", dir + "/show"}, "has no extension"},
      {{"--export-video", dir + "/show.mp4", "--video-height", "1081"}, "an even number"},
      {{"--export-video", dir + "/show.mp4", "--video-height", "4320"}, "from 120 to 2160"},
      {{"--export-video", dir + "/show.mp4", "--video-dwell", "soon"}, "--video-dwell"},
      {{"--export-video", dir + "/show.mp4", "--export", dir + "/pages"}, "one at a time"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(kDemo);
    const test::RunResult r = test::RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 2) << c.says << ": " << r.err;
    // One line; a bad value of an option as every option's: its line, then
    // the pointer to --help.
    const std::string first = r.err.substr(0, r.err.find('\n') + 1);
    EXPECT_TRUE(r.err == first || r.err == first + "Try 'talpa --help'.\n") << r.err;
    EXPECT_NE(first.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.says;
    EXPECT_EQ(Names(dir), std::vector<std::string>{}) << c.says;
  }
  // An unknown container names those there are.
  const test::RunResult avi = test::RunTalpa({"--export-video", "x.avi", kDemo}, dir);
  EXPECT_EQ(Lines(avi.err), 1u) << avi.err;
  for (const char* known :
       {".mp4 (H.264 and AAC)", ".webm (VP9 and Opus)", ".mkv (lossless FFV1 and FLAC)"}) {
    EXPECT_NE(avi.err.find(known), std::string::npos) << avi.err;
  }
  // A folder that does not exist: one line, status 1, nothing made.
  const test::RunResult nowhere =
      test::RunTalpa({"--export-video", dir + "/no/such/show.mp4", kDemo}, dir);
  EXPECT_EQ(nowhere.exit_code, 1) << nowhere.err;
  EXPECT_EQ(Lines(nowhere.err), 1u) << nowhere.err;
  EXPECT_NE(nowhere.err.find("cannot write " + dir + "/no/such/show.mp4"), std::string::npos)
      << nowhere.err;
  EXPECT_EQ(Names(dir), std::vector<std::string>{});
  std::filesystem::remove_all(dir);
}

// A folder that fills as the video grows: a small tmpfs where the test may
// mount one, else runs limited to small files (SIGXFSZ ignored, so the
// write fails instead of killing).
class FillingPlace {
 public:
  FillingPlace() : path_(test::MakeTempDir("vfull")) {
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~FillingPlace() {
    if (mounted_) ::umount(path_.c_str());
    std::filesystem::remove_all(path_);
  }
  FillingPlace(const FillingPlace&) = delete;
  FillingPlace& operator=(const FillingPlace&) = delete;
  const std::string& path() const { return path_; }
  test::RunResult Run(const std::vector<std::string>& args, const std::string& cwd) const {
    if (mounted_) return test::RunTalpa(args, cwd);
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> all = {"--fsize=262144", TALPA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunCommand("/usr/bin/prlimit", all, cwd);
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST(VideoRefusal, ADiskThatFillsEndsWithOneLineAndLeavesNothing) {
  const FillingPlace place;
  for (const char* extension : {".mkv", ".mp4", ".webm"}) {
    const std::string video = place.path() + "/walk" + extension;
    const test::RunResult r = place.Run({"--export-video", video, kDemo}, place.path());
    EXPECT_EQ(r.exit_code, 1) << extension << ": " << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("talpa: cannot write " + video + ": ", 0), 0u) << r.err;
    EXPECT_EQ(Names(place.path()), std::vector<std::string>{}) << extension;
  }
}

TEST(VideoProgress, ALineOnATerminalOnly) {
  if (!test::HaveFfmpeg() || ::access("/usr/bin/script", X_OK) != 0) {
    GTEST_SKIP() << "ffmpeg or script (bsdutils) is not installed";
  }
  const std::string dir = test::MakeTempDir("vtty");
  test::WriteFile(dir + "/show.cfg", "ONE.SCR\r\nTWO.SCR\r\n");
  test::WriteFile(dir + "/ONE.SCR", "mode6\rO1\rRF0 0 639 479\rD2500\r");
  test::WriteFile(dir + "/TWO.SCR", "mode6\rO4\rRF0 0 639 479\r");
  const std::string video = dir + "/show.mp4";
  // Without a terminal: nothing at all.
  const test::RunResult quiet =
      test::RunTalpa({"--export-video", video, "--video-height", "240", "show.cfg"}, dir);
  EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  // On one: the screen and the run's time, rewritten in place, then the whole.
  const std::string command =
      std::string(TALPA_BINARY) + " --export-video " + video + " --video-height 240 show.cfg";
  const test::RunResult tty =
      test::RunCommand("/usr/bin/script", {"-qfec", command, "/dev/null"}, dir);
  EXPECT_EQ(tty.exit_code, 0) << tty.out;
  const std::string parts[] = {
      "\rvideo: screen 1 of 2 ONE.SCR, 0:00", "\rvideo: screen 1 of 2 ONE.SCR, 0:02",
      "\rvideo: screen 2 of 2 TWO.SCR, 0:05", "video: " + video + ": 0:08, "};
  for (const std::string& part : parts) {
    EXPECT_NE(tty.out.find(part), std::string::npos) << part << " in " << tty.out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa
