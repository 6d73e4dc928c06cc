// How an export ends: not by --max-time, whatever its screens play; each
// screen's sound track capped however few bytes ask for how many hours; and
// a stop signal leaves an index of what was written and a status that says
// screens are missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_session.h"

namespace talpa {
namespace {

// A 44-byte VOC: a silence block of 65536 samples at 3906 Hz (16.8 s)
// inside a repeat block, played 1 + `repeats` times.
std::string RepeatedSilence(uint16_t repeats) {
  std::string v = "Creative Voice File\x1a";
  v += std::string("\x1a\x00\x0a\x01\x29\x11", 6);  // header size, version, check
  v += std::string("\x06\x02\x00\x00", 4) + static_cast<char>(repeats & 0xFF) +
       static_cast<char>(repeats >> 8);
  v += std::string("\x03\x03\x00\x00\xff\xff\x00", 7);  // 65536 samples, time constant 0
  v += std::string("\x07\x00\x00\x00", 4);
  v += std::string(1, '\0');
  return v;
}

// Screens ONE.SCR ... each playing `voc`, in a list show.cfg.
std::string SoundingScreens(const std::string& tag, const std::string& voc, int screens) {
  const std::string dir = test::MakeTempDir(tag);
  test::WriteFile(dir + "/S.VOC", voc);
  std::string list;
  for (int i = 1; i <= screens; ++i) {
    const std::string name = "S" + std::to_string(i) + ".SCR";
    test::WriteFile(dir + "/" + name, "O14\rv S.VOC\r");
    list += name + "\r\n";
  }
  test::WriteFile(dir + "/show.cfg", list);
  return dir;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// 48 kHz, 16-bit mono: 96000 bytes a second after a 44-byte header.
constexpr uintmax_t kWavBytesPerSecond = 96000;

TEST(ExportEnd, LongSoundsDoNotEndTheExportAndTheirTracksAreCapped) {
  ASSERT_EQ(RepeatedSilence(13).size(), 44u);
  struct Case {
    const char* name;
    uint16_t repeats;
    int screens;
    uintmax_t wav_bytes;  // each screen's
    bool cut;
  };
  const Case cases[] = {
      // 14 x 16.777 s: four minutes a screen, twelve in all, past --max-time.
      {"four minutes", 13, 3, 44 + 234'881 * kWavBytesPerSecond / 1000, false},
      // An hour (the decoder's limit), cut at ten minutes.
      {"an hour", 300, 1, 44 + 600 * kWavBytesPerSecond, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = SoundingScreens("export-long", RepeatedSilence(c.repeats), c.screens);
    const auto r = test::RunTalpa({"--export", "out", "show.cfg"}, dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("--max-time"), std::string::npos) << r.err;
    const std::string index = test::ReadFile(dir + "/out/index.html");
    EXPECT_EQ(Count(index, "<figure"), c.screens);
    for (int i = 1; i <= c.screens; ++i) {
      const std::string stem = dir + "/out/00" + std::to_string(i) + "-S" + std::to_string(i);
      EXPECT_TRUE(std::filesystem::exists(stem + ".SCR.png"));
      std::error_code ec;
      const uintmax_t bytes = std::filesystem::file_size(stem + ".SCR.wav", ec);
      EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(c.wav_bytes), 5000.0);
    }
    EXPECT_EQ(r.err.find("S1.SCR: still playing after 10 minutes") != std::string::npos, c.cut)
        << r.err;
    EXPECT_EQ(Count(index, "(cut: still playing after 10 minutes)"), c.cut ? 1 : 0);
    std::filesystem::remove_all(dir);
  }
}

TEST(ExportEnd, AStopSignalLeavesAnIndexOfWhatWasWritten) {
  // Each screen mixes four minutes of track, most of a second: the signal
  // comes once the first screen is written, in the middle of the export.
  const std::string dir = SoundingScreens("export-stop", RepeatedSilence(13), 8);
  std::filesystem::create_directories(dir + "/tmp");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::chdir(dir.c_str());
    ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    ::freopen("out.txt", "w", stdout);
    ::freopen("err.txt", "w", stderr);
    ::execl(TALPA_BINARY, TALPA_BINARY, "--export", "out", "show.cfg", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 2000 && !std::filesystem::exists(dir + "/out/001-S1.SCR.png"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto sent = std::chrono::steady_clock::now();
  ::kill(pid, SIGTERM);
  int status = 0;
  bool exited = false;
  while (!(exited = ::waitpid(pid, &status, WNOHANG) == pid) &&
         std::chrono::steady_clock::now() - sent < std::chrono::seconds(2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!exited) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
  ASSERT_TRUE(exited) << "still running 2 s after the signal";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = test::ReadFile(dir + "/err.txt");
  EXPECT_NE(err.find("stopped:"), std::string::npos) << err;
  // The index lists every file of the folder, and no other: nothing half
  // written is left beside it.
  const std::string index = test::ReadFile(dir + "/out/index.html");
  ASSERT_FALSE(index.empty());
  const int listed = Count(index, "<figure");
  EXPECT_GE(listed, 1);
  EXPECT_LT(listed, 8);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/out")) {
    const std::string name = e.path().filename();
    if (name == "index.html") continue;
    ++files;
    EXPECT_NE(index.find("\"" + name + "\""), std::string::npos) << name << " is not listed";
  }
  EXPECT_EQ(files, 3 * listed);  // a picture, a track and the words each
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa
