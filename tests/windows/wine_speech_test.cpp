// talpa.exe speaks as this build does: the demo walked through every screen
// with a key during the sentence, the sentence's samples, the voices, and the
// voice data found beside the program wherever it was unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_session.h"
#include "windows/wine.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

std::string Snap(int i) {
  return (i < 10 ? "w0" : "w") + std::to_string(i) + ".png";
}

// Every screen of the demo, a snapshot after each key. On the voice screen
// the chime rings out and a key comes 1 s into the sentence: it ends the
// sentence and is used up, so the screen waits for the next key.
struct Walk {
  std::string keys;
  int snaps = 0;
  int voice_snap = 0;  // taken after the key during the sentence
};

Walk DemoWalk() {
  Walk w;
  const auto then = [&](const std::string& key) {
    w.keys += key + "<snap " + Snap(w.snaps++) + ">";
  };
  then("");
  for (int i = 0; i < 10; ++i) then("n");
  w.keys += "n<wait 2000>";
  w.voice_snap = w.snaps;
  then("x");
  for (const char* key : {"n", "<click 300 240>", "n", "n", "<Esc>", "n", " ", "<Esc>y", "n"})
    then(key);
  w.keys += "qy";
  return w;
}

TEST_F(Wine, DemoWalkWithAKeyDuringTheSentenceAsOnLinux) {
  const Walk walk = DemoWalk();
  const std::string linux_dir = DemoCopy("linux"), windows_dir = DemoCopy("windows");
  const std::vector<std::string> args = {"--seed", "7", "--headless", "--keys", walk.keys};
  ASSERT_EQ(RunTalpa(args, linux_dir).exit_code, 0);
  const RunResult run = RunWine(args, windows_dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  int distinct = 0;
  std::string previous;
  for (int i = 0; i < walk.snaps; ++i) {
    const std::string expected = ReadFile(linux_dir + "/" + Snap(i));
    ASSERT_FALSE(expected.empty()) << Snap(i);
    EXPECT_TRUE(ReadFile(windows_dir + "/" + Snap(i)) == expected) << Snap(i) << " differs";
    distinct += expected != previous;
    previous = expected;
  }
  // The key during the sentence left the voice screen showing; the next one
  // went on to the menu.
  EXPECT_NE(ReadFile(linux_dir + "/" + Snap(walk.voice_snap)),
            ReadFile(linux_dir + "/" + Snap(walk.voice_snap + 1)));
  EXPECT_GE(distinct, 16) << "the walk did not reach every screen";
  EXPECT_EQ(ReadFile(linux_dir + "/resume"), "17\r\n");
  EXPECT_EQ(ReadFile(windows_dir + "/resume"), ReadFile(linux_dir + "/resume"));
}

// The voice screen's sound (the chime, then the sentence) as --audio-out
// writes it, with the voice and the volume of the command line.
TEST_F(Wine, SpeechAsOnLinux) {
  const std::string dir = DemoCopy("demo");
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--voice", "de"}, {"--voice", "en-us"}, {"--volume", "30"}};
  for (const std::vector<std::string>& extra : cases) {
    std::vector<std::string> args = {"--headless", "--keys", "<wait 6000>x", "--audio-out",
                                     "out.wav"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.emplace_back("VOICE.SCR");
    const std::string what = extra.empty() ? "the default voice" : extra[0] + " " + extra[1];
    ASSERT_EQ(RunTalpa(args, dir).exit_code, 0) << what;
    const std::string expected = ReadFile(dir + "/out.wav");
    // Past the chime's second: the sentence.
    ASSERT_GT(expected.size(), 44u + 2 * 48000 * 3) << what;
    fs::remove(dir + "/out.wav");
    const RunResult run = RunWine(args, dir);
    ASSERT_EQ(run.exit_code, 0) << what << ": " << run.err;
    EXPECT_EQ(run.err.find("no speech"), std::string::npos) << what << ": " << run.err;
    EXPECT_EQ(WavMismatch(expected, ReadFile(dir + "/out.wav")), "") << what;
    fs::remove(dir + "/out.wav");
  }
  const RunResult unknown = RunWine({"--voice", "no-such-voice", "VOICE.SCR"}, dir);
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("no-such-voice"), std::string::npos) << unknown.err;
  // A name that is no voice names the voices, as on Linux (no MBROLA ones).
  const RunResult linux_list = RunTalpa({"--voice", "list", "VOICE.SCR"}, dir);
  const RunResult list = RunWine({"--voice", "list", "VOICE.SCR"}, dir);
  EXPECT_EQ(list.exit_code, 2);
  EXPECT_EQ(WithoutCr(list.err), linux_list.err);
  for (const char* voice : {" de ", " en-US ", " fr ", " cmn "})
    EXPECT_NE(list.err.find(voice), std::string::npos) << voice << " not in " << list.err;
  EXPECT_EQ(list.err.find(" mb-"), std::string::npos) << list.err;
}

// talpa.exe unpacked with its espeak-ng-data where espeak-ng's narrow file
// calls cannot reach the folder as it is named: characters outside the ANSI
// code page, a name too long, and a depth whose short form is still too long
// (the data is copied under %LOCALAPPDATA%\TALPA); without the data it stays
// silent and refuses a voice.
TEST_F(Wine, VoiceDataFoundBesideTheProgram) {
  const std::string demo = DemoCopy("demo");
  const std::vector<std::string> args = {"--headless",  "--keys",  "<wait 6000>x",
                                         "--audio-out", "out.wav", "VOICE.SCR"};
  ASSERT_EQ(RunWine(args, demo).exit_code, 0);
  const std::string expected = ReadFile(demo + "/out.wav");
  ASSERT_GT(expected.size(), 44u + 2 * 48000 * 3);
  fs::remove(demo + "/out.wav");
  // The copy in %LOCALAPPDATA%\TALPA, of whichever user the prefix has.
  const auto copied = [&] {
    std::vector<fs::path> copies;
    for (const auto& user : fs::directory_iterator(build_ + "/wineprefix/drive_c/users")) {
      const fs::path data = user.path() / "AppData/Local/TALPA/espeak-ng-data";
      if (fs::exists(data)) copies.push_back(data);
    }
    return copies;
  };
  const auto remove_copies = [&] {
    for (const fs::path& data : copied()) fs::remove_all(data);
  };
  remove_copies();

  // Where short names cannot collide (else the data would be copied).
  const std::string base = FolderOnC();
  ASSERT_FALSE(base.empty());
  std::string deep = base + "/deep";
  for (int i = 0; i < 26; ++i) deep += "/d1234567";
  struct Place {
    std::string folder;
    bool copies;  // the data is copied to the state folder
  };
  // The zip as a user unpacks it, and the build's program with its data.
  const std::string unpacked = base + "/Stimme \u03a9\u03bc\u03ad\u03b3\u03b1 \u58f0\u97f3";
  fs::create_directories(unpacked);
  ASSERT_EQ(RunCommand(FindOnPath("unzip"), {"-q", build_ + "/talpa-windows.zip", "-d", unpacked})
                .exit_code,
            0);
  const std::vector<Place> places = {
      {unpacked + "/talpa", false},
      {base + "/" + std::string(210, 'v'), false},
      {deep, true},
  };
  for (const Place& place : places) {
    if (!fs::exists(place.folder + "/talpa.exe")) {
      fs::create_directories(place.folder);
      fs::copy_file(build_ + "/talpa.exe", place.folder + "/talpa.exe");
      fs::copy(build_ + "/espeak-ng-data", place.folder + "/espeak-ng-data",
               fs::copy_options::recursive);
    }
    const RunResult run = RunExe(place.folder + "/talpa.exe", args, demo);
    ASSERT_EQ(run.exit_code, 0) << place.folder << ": " << run.err;
    EXPECT_EQ(run.err.find("no speech"), std::string::npos) << place.folder << ": " << run.err;
    EXPECT_TRUE(ReadFile(demo + "/out.wav") == expected) << place.folder << " sounds otherwise";
    EXPECT_EQ(copied().size(), place.copies ? 1u : 0u) << place.folder;
    fs::remove(demo + "/out.wav");
    remove_copies();
  }

  const std::string bare = dir_ + "/bare";
  fs::create_directories(bare);
  fs::copy_file(build_ + "/talpa.exe", bare + "/talpa.exe");
  const RunResult silent = RunExe(bare + "/talpa.exe", args, demo);
  EXPECT_EQ(silent.exit_code, 0) << silent.err;
  EXPECT_NE(silent.err.find("talpa: no speech"), std::string::npos) << silent.err;
  EXPECT_FALSE(ReadFile(demo + "/out.wav") == expected);
  const RunResult refused = RunExe(bare + "/talpa.exe", {"--voice", "de", "VOICE.SCR"}, demo);
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
}

}  // namespace
}  // namespace talpa::test
