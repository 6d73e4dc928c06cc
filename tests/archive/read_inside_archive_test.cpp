// What Find and v read inside a zip presentation: its own entries, found as
// the names are written (case, backslashes), not the files of the directory
// the run was started in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>

#include "archive/archive_maker.h"
#include "support/test_session.h"

namespace talpa {
namespace {

std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  return out;
}

// 250 ms of a 1 kHz sine as an 8-bit mono WAV at 11025 Hz.
std::string ToneWav() {
  constexpr uint32_t kRate = 11025;
  std::string pcm;
  for (uint32_t i = 0; i < kRate / 4; ++i)
    pcm.push_back(static_cast<char>(
        std::lround(128 + 100 * std::sin(2 * std::numbers::pi * 1000 * i / kRate))));
  return "RIFF" + Le(36 + static_cast<uint32_t>(pcm.size()), 4) + "WAVEfmt " + Le(16, 4) +
         Le(1, 2) + Le(1, 2) + Le(kRate, 4) + Le(kRate, 4) + Le(1, 2) + Le(8, 2) + "data" +
         Le(static_cast<uint32_t>(pcm.size()), 4) + pcm;
}

// When --sound-log's tone of `hz` started; -1 when it never did.
long ToneStart(const std::string& log, long hz) {
  std::istringstream in(log);
  long ms = 0, h = 0;
  while (in >> ms >> h)
    if (h == hz) return ms;
  return -1;
}

std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

class ReadInsideArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::MakeTempDir("inside-archive");
    elsewhere_ = root_ + "/elsewhere";
    std::filesystem::create_directories(elsewhere_);
  }
  std::string root_;
  std::string elsewhere_;
};

TEST_F(ReadInsideArchive, SoundFilesPlayedByVComeFromTheArchive) {
  const std::string zip = root_ + "/sound.zip";
  ASSERT_TRUE(test::MakeArchive(zip, "zip", "",
                                {{"talpa.cfg", "T\r\n"},
                                 {"T", "S440 100\r\nv Sounds\\Tone.wav\r\nS880 100\r\n"},
                                 {"SOUNDS/TONE.WAV", ToneWav()}}));
  const auto r = test::RunTalpa(
      {"--headless", "--sound-log", "s.log", "--keys", "<wait 1000>qy", zip}, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(elsewhere_ + "/s.log");
  // The second tone waits for the file's 250 ms; a file not found waits for nothing.
  EXPECT_GE(ToneStart(log, 880) - 100, 250) << log;
  EXPECT_LE(ToneStart(log, 880) - 100, 255) << log;
}

TEST_F(ReadInsideArchive, FindSearchesTheArchivesLiveTextFiles) {
  const std::string zip = root_ + "/find.zip";
  std::string guide;
  for (int i = 0; i < 500; ++i) guide += "nothing here\r\n";
  guide += "the Treasure lies here\r\n";
  ASSERT_TRUE(
      test::MakeArchive(zip, "zip", "",
                        {{"talpa.cfg", "S1\r\nS2\r\n"},
                         {"S1", "s ONE.EXE\r\nO14\r\nRF0 0 639 349\r\n"},
                         {"S2", "s TWO.EXE\r\ntv0 0 639 349 DEFAULT\r\n0 Text\\Guide.txt\r\n"},
                         {"TEXT/GUIDE.TXT", guide}}));
  // A file of that name where the run starts holds no hit: only the
  // archive's own can be found.
  std::filesystem::create_directories(elsewhere_ + "/Text");
  test::WriteFile(elsewhere_ + "/Text/Guide.txt", "nothing\r\n");
  const auto run = [&](const std::string& phrase) {
    const std::string keys = "f" + phrase + "<Enter><wait 100><Esc><wait 100><Esc><wait 100>qy";
    std::filesystem::remove(elsewhere_ + "/exec.log");
    const auto r = test::RunTalpa(
        {"--headless", "--no-mouse", "--exec-log", "exec.log", "--keys", keys, zip}, elsewhere_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return test::ReadFile(elsewhere_ + "/exec.log");
  };
  // The hit's screen is shown, then the screen the search ended on plays:
  // without a hit only the latter.
  const std::string found = run("treasure");
  EXPECT_EQ(Count(found, "TWO.EXE"), 2u) << found;
  const std::string missed = run("nowhere");
  EXPECT_EQ(Count(missed, "TWO.EXE"), 1u) << missed;
}

}  // namespace
}  // namespace talpa
