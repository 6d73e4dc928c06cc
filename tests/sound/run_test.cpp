// Sound through the binary, headless: --audio-out tracks of v and i between
// speaker tones, --sound-log timing, keys that end a sound, --mute,
// --external-sound, --check and --export.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "sound/voc_builder.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Runs the program on small screens in a temporary directory and judges it by what it leaves
// behind: exit code, error text, sound track and logs. The sound log tells when each speaker tone
// began, so a tone placed after a v or i line shows how long the script waited. The track is
// measured for pitch and loudness over windows in ms. Turning ms into sample positions with this
// factor relies on the track being 48 kHz mono.
constexpr double kPerMs = 48.0;

// A 1 kHz sine of `ms` as 8-bit PCM at 11025 Hz (time constant 165: 10989 Hz).
sound::test::Bytes ToneVoc(double ms, bool endless = false) {
  // The VOC time constant is 256 - 1000000 / rate, and 256 - 165 = 91. Using the exact rate keeps
  // the sine at 1000 Hz when the file is played.
  const double rate = 1e6 / 91;
  sound::test::Bytes pcm;
  for (int i = 0; i < static_cast<int>(rate * ms / 1000); ++i)
    pcm.push_back(static_cast<uint8_t>(
        std::lround(128 + 100 * std::sin(2 * std::numbers::pi * 1000 * i / rate))));
  sound::test::VocBuilder b;
  // A repeat count of 0xFFFF means without end. The repeat markers have to enclose the sound
  // block.
  if (endless) b.RepeatStart(0xFFFF);
  b.Sound1(165, 0, pcm);
  if (endless) b.RepeatEnd();
  return b.End().bytes();
}

std::string AsString(const sound::test::Bytes& b) {
  return std::string(b.begin(), b.end());
}

// A 16-bit mono WAV of a 1 kHz sine.
std::string ToneWav(const std::string& path, int rate, double ms) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> s(static_cast<std::size_t>(rate * ms / 1000));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.4f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / rate));
  sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
  return path;
}

struct Track {
  int rate = 0;
  std::vector<float> s;
  double Ms() const { return s.size() / kPerMs; }
};

Track ReadTrack(const std::string& path) {
  Track t;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  // A file that does not open gives an empty track with rate 0, so the caller's checks fail
  // instead of the read.
  if (!f) return t;
  t.rate = info.samplerate;
  t.s.resize(static_cast<std::size_t>(info.frames * info.channels));
  // Reads whole frames, so the buffer above has to hold frames times channels.
  sf_readf_float(f, t.s.data(), info.frames);
  sf_close(f);
  return t;
}

double Frequency(const Track& t, double from_ms, double to_ms) {
  std::vector<double> rises;
  const auto a = static_cast<std::size_t>(from_ms * kPerMs),
             b = static_cast<std::size_t>(to_ms * kPerMs);
  for (std::size_t i = a + 1; i < b && i < t.s.size(); ++i)
    if (t.s[i - 1] < 0 && t.s[i] >= 0) rises.push_back(i - 1 + t.s[i - 1] / (t.s[i - 1] - t.s[i]));
  // Two crossings are the least that enclose a period; with fewer the result is 0, which no pitch
  // check accepts.
  if (rises.size() < 2) return 0;
  return 48000.0 * (rises.size() - 1) / (rises.back() - rises.front());
}

// Where the track is not silent, in ms.
std::pair<double, double> Sounding(const Track& t, float floor = 1e-3f) {
  // Both stay -1 if no sample exceeds the floor, which is how a fully silent track is recognised.
  // With a floor of 0 a single nonzero sample is enough to count.
  double first = -1, last = -1;
  for (std::size_t i = 0; i < t.s.size(); ++i) {
    if (std::fabs(t.s[i]) > floor) {
      if (first < 0) first = i / kPerMs;
      last = i / kPerMs;
    }
  }
  return {first, last};
}

// "MS HZ" lines of --sound-log.
std::vector<std::pair<long, long>> SoundLog(const std::string& path) {
  std::vector<std::pair<long, long>> out;
  std::istringstream in(test::ReadFile(path));
  long ms = 0, hz = 0;
  while (in >> ms >> hz) out.emplace_back(ms, hz);
  return out;
}

// Gives the time of the first entry with this pitch, so a test uses a tone that occurs once as its
// time mark. The result is -1 if the tone was never logged.
long StartOf(const std::vector<std::pair<long, long>>& log, long hz) {
  for (const auto& [ms, h] : log)
    if (h == hz) return ms;
  return -1;
}

class SoundRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("sound-run"); }
  // Adds --headless in front and the screen at the end, so a test passes just the options it is
  // about. The program runs in dir_, where relative output names such as out.wav are then found.
  test::RunResult Run(std::vector<std::string> args, const std::string& screen) {
    args.insert(args.begin(), "--headless");
    args.push_back(screen);
    return test::RunTalpa(args, dir_);
  }
  std::string dir_;
};

TEST_F(SoundRun, SoundFilesPlayBetweenTonesAndTheScriptWaitsForThem) {
  test::WriteFile(dir_ + "/TONE.VOC", AsString(ToneVoc(250)));
  ToneWav(dir_ + "/tone.wav", 22050, 250);
  // The second name differs in case from the file tone.wav, and the third has leading blanks as
  // well. All three must find their file.
  for (const char* file : {"TONE.VOC", "TONE.WAV", "  tone.voc"}) {
    // The expected course is 440 Hz from 0 to 100 ms, the file from 100 to 350, then 880 Hz. The
    // windows below keep clear of the changes.
    test::WriteFile(dir_ + "/T", std::string("S440 100\r\nv ") + file + "\r\nS880 100\r\n");
    const auto r = Run({"--audio-out", "out.wav", "--sound-log", "s.log"}, "T");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Track t = ReadTrack(dir_ + "/out.wav");
    ASSERT_EQ(t.rate, 48000) << file;
    EXPECT_NEAR(Frequency(t, 5, 95), 440.0, 4.4) << file;
    EXPECT_NEAR(Frequency(t, 105, 345), 1000.0, 10.0) << file;
    // The second tone may begin up to 5 ms late, at 355, so its window opens at 356.
    EXPECT_NEAR(Frequency(t, 356, 446), 880.0, 8.8) << file;
    const auto log = SoundLog(dir_ + "/s.log");
    const long sound_start = 100;
    EXPECT_GE(StartOf(log, 880) - sound_start, 250) << file << ": after the file's length";
    // The upper bound matters too: the script has to go on promptly once the file is over.
    EXPECT_LE(StartOf(log, 880) - sound_start, 255) << file;
  }
}

TEST_F(SoundRun, TheTrackIsTheSameEveryRunAndMuteKeepsItsLength) {
  test::WriteFile(dir_ + "/TONE.VOC", AsString(ToneVoc(250)));
  test::WriteFile(dir_ + "/T", "S440 100\r\nv TONE.VOC\r\ni Hello there\r\n");
  ASSERT_EQ(Run({"--audio-out", "a.wav"}, "T").exit_code, 0);
  ASSERT_EQ(Run({"--audio-out", "b.wav"}, "T").exit_code, 0);
  ASSERT_EQ(Run({"--audio-out", "m.wav", "--mute"}, "T").exit_code, 0);
  const std::string a = test::ReadFile(dir_ + "/a.wav");
  EXPECT_GT(a.size(), 48000u);
  // Compared byte for byte, so even the speech must come out identical from one run to the next.
  EXPECT_EQ(a, test::ReadFile(dir_ + "/b.wav"));
  const Track muted = ReadTrack(dir_ + "/m.wav");
  // Muting silences the samples but must not shorten the waits, so both tracks have the same
  // length.
  EXPECT_EQ(muted.s.size(), ReadTrack(dir_ + "/a.wav").s.size());
  EXPECT_EQ(Sounding(muted, 0.0f).first, -1) << "not a sample above zero";
}

TEST_F(SoundRun, SpeechIsHeardForAPlausibleTime) {
  test::WriteFile(dir_ + "/T", "i Hello there\r\nS880 100\r\n");
  const auto r = Run({"--audio-out", "out.wav", "--sound-log", "s.log"}, "T");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Track t = ReadTrack(dir_ + "/out.wav");
  const long tone = StartOf(SoundLog(dir_ + "/s.log"), 880);
  EXPECT_GT(tone, 400) << "the script waited for the speech";
  EXPECT_LT(tone, 2500);
  Track speech = t;
  // Cuts the track where the 880 Hz tone begins; otherwise the tone would be counted as speech in
  // the measurements below.
  speech.s.resize(static_cast<std::size_t>(tone * kPerMs));
  const auto [first, last] = Sounding(speech, 0.02f);
  EXPECT_GE(first, 0.0);
  EXPECT_GT(last - first, 300.0);
  double energy = 0;
  for (float v : speech.s) energy += v * v;
  // The root mean square shows sustained sound, which a few loud clicks in a long silence would
  // not reach.
  EXPECT_GT(std::sqrt(energy / speech.s.size()), 0.01);
}

TEST_F(SoundRun, AKeyEndsAnEndlessSoundAndIsTaken) {
  test::WriteFile(dir_ + "/LOOP.VOC", AsString(ToneVoc(100, true)));
  // After the sound, the script waits for a key: the one that ended the
  // sound must not answer that wait too.
  test::WriteFile(dir_ + "/T", "v LOOP.VOC\r\nS880 100\r\nf\r\n");
  const auto r =
      Run({"--audio-out", "out.wav", "--sound-log", "s.log", "--keys", "<wait 600>x"}, "T");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const long tone = StartOf(SoundLog(dir_ + "/s.log"), 880);
  // The loop has no end of its own, so the tone can follow only after the key at 600 ms.
  EXPECT_GE(tone, 600);
  EXPECT_LT(tone, 700);
  const Track t = ReadTrack(dir_ + "/out.wav");
  EXPECT_NEAR(Frequency(t, 100, 590), 1000.0, 10.0) << "looping until the key";
}

TEST_F(SoundRun, AMissingOrUnknownFileGoesOnAtOnce) {
  // This file exists but holds no sound, while NONE.VOC does not exist. The script must treat both
  // alike and not wait.
  test::WriteFile(dir_ + "/JUNK.VOC", "this is no sound at all");
  for (const char* file : {"NONE.VOC", "JUNK.VOC"}) {
    test::WriteFile(dir_ + "/T", std::string("v ") + file + "\r\nS880 100\r\n");
    ASSERT_EQ(Run({"--sound-log", "s.log"}, "T").exit_code, 0);
    EXPECT_LT(StartOf(SoundLog(dir_ + "/s.log"), 880), 5) << file;
  }
}

TEST_F(SoundRun, ExternalSoundStartsTheOldProgramsOnlyWhenAskedFor) {
  test::WriteFile(dir_ + "/TONE.VOC", AsString(ToneVoc(50)));
  test::WriteFile(dir_ + "/T", "v TONE.VOC\r\ni Hello there\r\n");
  ASSERT_EQ(Run({"--exec-log", "e.log", "--external-sound"}, "T").exit_code, 0);
  const std::string log = test::ReadFile(dir_ + "/e.log");
  // rfind with position 0 matches only at the very start, so the player has to be the first
  // program logged. The fields are separated by tabs.
  EXPECT_EQ(log.rfind("VPLAY.EXE\t/q TONE.VOC\t", 0), 0u) << log;
  EXPECT_NE(log.find("\nPC-TALK.EXE\tHello there\t"), std::string::npos) << log;
  ASSERT_EQ(Run({"--exec-log", "e.log", "--safe"}, "T").exit_code, 0);
  EXPECT_EQ(test::ReadFile(dir_ + "/e.log"), "") << "built in: no program, even with --safe";
}

TEST_F(SoundRun, BadSoundOptionsAreRefused) {
  test::WriteFile(dir_ + "/T", "P1 1\r\n");
  const auto voice = Run({"--voice", "no-such-voice"}, "T");
  EXPECT_NE(voice.exit_code, 0);
  // The message has to name the rejected value, so the user can see which option was wrong.
  EXPECT_NE(voice.err.find("no-such-voice"), std::string::npos) << voice.err;
  EXPECT_NE(Run({"--volume", "101"}, "T").exit_code, 0);
  const auto out = Run({"--audio-out", "/nonexistent-dir/x.wav"}, "T");
  EXPECT_NE(out.exit_code, 0);
  EXPECT_NE(out.err.find("x.wav"), std::string::npos);
  // The counterpart to the refusals above: a known voice and the lowest volume, 0, are accepted.
  EXPECT_EQ(Run({"--voice", "de", "--volume", "0"}, "T").exit_code, 0);
}

TEST_F(SoundRun, CheckReportsSoundFilesMissingOrOfNoKnownFormat) {
  test::WriteFile(dir_ + "/GOOD.VOC", AsString(ToneVoc(20)));
  test::WriteFile(dir_ + "/JUNK.WAV", "RIFF nonsense");
  test::WriteFile(dir_ + "/T",
                  "v GOOD.VOC\r\nv NONE.VOC\r\nv JUNK.WAV extra words\r\ni Hi\r\nv   good.voc\r\n");
  const auto r = test::RunTalpa({"--check", "T"}, dir_);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "T:2: sound file NONE.VOC not found\n"
            "T:3: sound file JUNK.WAV is of no format TALPA plays\n")
      << r.out;
}

TEST_F(SoundRun, ExportWritesAWavForEachScreenThatSounds) {
  test::WriteFile(dir_ + "/TONE.VOC", AsString(ToneVoc(250)));
  // The order in this list gives the numbers in the exported names: QUIET becomes 001 and LOUD
  // 002.
  test::WriteFile(dir_ + "/show.cfg", "QUIET\r\nLOUD\r\n");
  test::WriteFile(dir_ + "/QUIET", "P1 1\r\n");
  test::WriteFile(dir_ + "/LOUD", "S440 100\r\nv TONE.VOC\r\n");
  const auto r = test::RunTalpa({"--export", "out", "show.cfg"}, dir_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(test::ReadFile(dir_ + "/out/002-LOUD.wav").empty());
  EXPECT_TRUE(test::ReadFile(dir_ + "/out/001-QUIET.wav").empty()) << "a silent screen has none";
  const Track t = ReadTrack(dir_ + "/out/002-LOUD.wav");
  EXPECT_NEAR(Frequency(t, 5, 95), 440.0, 4.4);
  EXPECT_NEAR(Frequency(t, 105, 345), 1000.0, 10.0)
      << "the whole sound, not cut by the export's keys";
  const std::string html = test::ReadFile(dir_ + "/out/index.html");
  EXPECT_NE(html.find("<audio controls preload=\"none\" src=\"002-LOUD.wav\">"), std::string::npos);
  // The page must not offer a player for a screen that has no sound file.
  EXPECT_EQ(html.find("001-QUIET.wav"), std::string::npos);
}

}  // namespace
}  // namespace talpa
