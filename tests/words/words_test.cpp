// The words on the screen: the record as the screen is drawn (texts, their
// places, what covers them), the transcript of a run, the export's text, the
// menu's highlight, reading aloud and the --check hint.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "navigation/menu_box.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

// A script of DOS lines.
std::string Dos(const std::vector<std::string>& lines) {
  // Each line gets CR LF, the last one too, so a script ends with a line end. An empty list gives
  // an empty file.
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Keeps the stored order and drops positions and kinds, so one comparison checks which words
// remain and in what order.
std::vector<std::string> Texts(const ScreenWords& words) {
  std::vector<std::string> texts;
  for (const ScreenWord& w : words.words()) texts.push_back(w.text);
  return texts;
}

// Boxes are given as left, right, top, bottom with the last pixel included: "Title" is 5 letters
// of 8 pixels, so 10 to 49. The number after the box is the text's height.
TEST(ScreenWords, KeepsWhatSaysSomethingOnceAndDropsWhatIsCovered) {
  ScreenWords w;
  w.Add("  Title  ", {10, 49, 0, 13}, 14);
  // The same text one pixel right and down is dropped and the first entry stays, which is why x is
  // still expected to be 10 below.
  w.Add("Title", {11, 50, 1, 14}, 14);             // its shadow
  w.Add("\xCD\xCD\xCD\xCD", {0, 31, 20, 33}, 14);  // a rule of box characters
  w.Add("   ", {0, 23, 40, 53}, 14);
  // Bytes 82 and 81 are é and ü in code page 437; the record is expected to hold them as UTF-8.
  w.Add("Caf\x82 M\x81ller", {0, 87, 60, 73}, 14);
  // One character at a time along a row (the Hercules mode) makes one text.
  w.Add("O", {100, 108, 80, 93}, 14);
  // Starts at 108, where the "O" ends, and has the same top and bottom, so the two join into "Ok".
  w.Add("k", {108, 116, 80, 93}, 14);
  EXPECT_EQ(Texts(w), (std::vector<std::string>{"Title", "Café Müller", "Ok"}));
  EXPECT_EQ(w.words()[0].x, 10);
  EXPECT_EQ(w.words()[0].height, 14);

  // Rows 59 to 74 enclose the text's 60 to 73, while "Title" (0 to 13) and "Ok" (80 to 93) lie
  // outside.
  w.Cover({0, 200, 59, 74});    // covers the whole of "Café Müller" only
  w.Cover({100, 104, 0, 200});  // a part of "Ok" leaves it
  EXPECT_EQ(Texts(w), (std::vector<std::string>{"Title", "Ok"}));
  EXPECT_EQ(w.Lines(), "Title\nOk\n");
}

TEST(ScreenWords, AScriptThatNeverClearsKeepsTheNewestWordsInBoundedMemory) {
  ScreenWords w;
  for (int i = 0; i < 100000; ++i) {
    // With i below 100000, y gets no further than 166, so no two words share a place. What
    // shortens the list is therefore its size limit, not a repeated or covered text.
    const int x = i % 600, y = (i / 600) % 300;
    w.Add("Word " + std::to_string(i), {x, x + 47, y, y + 13}, 14);
  }
  // The two bounds leave room for dropping old words in batches: the list may fall to 3072 entries
  // but not lower, and may not pass 4096. The newest word has to be the last entry.
  EXPECT_LE(w.words().size(), 4096u);
  EXPECT_GE(w.words().size(), 3072u);
  EXPECT_EQ(w.words().back().text, "Word 99999");
}

TEST(ScreenWords, ASaveUnderPutBackBringsItsWordsBackInDrawingOrder) {
  ScreenWords w;
  w.Add("First", {0, 39, 0, 13}, 14);
  w.Add("Second", {0, 47, 20, 33}, 14);
  w.Add("Third", {0, 39, 40, 53}, 14);
  const WordBox box{0, 100, 15, 35};
  // Only "Second" (rows 20 to 33) lies within rows 15 to 35. It has to be taken before Cover,
  // which removes it from the record.
  const std::vector<ScreenWord> saved = w.Inside(box);
  w.Cover(box);
  w.Add("Menu", {0, 31, 20, 33}, 14);
  // Removes "Menu" from the record. It must come before Restore, since covering the box afterwards
  // would take the restored word away again.
  w.Cover(box);  // the save put back
  // "Second" has to return between "First" and "Third"; adding it at the end would give the wrong
  // drawing order.
  w.Restore(saved);
  EXPECT_EQ(Texts(w), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST(ScreenWords, TheStatusLinePromptIsAnEntryOfItsOwnToldWhenInputWaits) {
  ScreenWords w;
  std::vector<std::string> told;
  w.listener.prompt = [&](std::string_view p) { told.emplace_back(p); };
  w.Add("Screen text", {0, 87, 30, 43}, 14);
  w.Add("[Enter]=Accept", {4, 115, 1, 14}, 14);
  // Turns the text already drawn inside the status line into a prompt rather than adding another,
  // so the count stays at two.
  w.MarkPrompt({0, 639, 0, 15}, "[Enter]=Accept");
  ASSERT_EQ(w.words().size(), 2u);
  EXPECT_EQ(w.words()[0].kind, WordKind::kText);
  EXPECT_EQ(w.words()[1].kind, WordKind::kPrompt);
  EXPECT_EQ(w.Lines(), "Screen text\n");  // a prompt is not the screen's own
  EXPECT_TRUE(told.empty());
  // Marking the prompt tells the listener nothing; this call does. A second call for the same
  // prompt stays silent.
  w.PromptWaits();
  w.PromptWaits();  // once
  EXPECT_EQ(told, (std::vector<std::string>{"[Enter]=Accept"}));
}

// A fixture presentation: every text command, a bitmap font's colour bytes,
// code page 437 letters, a box over a text, a kept screen, a picture over a
// text and a cleared screen.
class WordsRun : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so a test may overwrite talpa.cfg or add scripts without
  // affecting the others. copy_file fails if the target exists, so dir_ must not hold these files
  // yet.
  void SetUp() override {
    dir_ = MakeTempDir("words-run");
    const fs::path demo = fs::path(TALPA_SOURCE_DIR) / "demo";
    fs::copy_file(demo / "SUN.GLY", dir_ + "/SUN.GLY");
    fs::copy_file(demo / "VALLEY.PCX", dir_ + "/VALLEY.PCX");
    WriteFile(dir_ + "/talpa.cfg", Dos({"ONE.SCR", "TWO.SCR", "THREE.SCR", "FOUR.SCR"}));
    // The filled box (10 60 to 400 90) lies over the text at 20 70, so that text must be missing
    // from the transcript. In the SUN line each 7F byte and the colour byte after it must vanish,
    // leaving "Sun red font".
    WriteFile(dir_ + "/ONE.SCR", Dos({
                                     "mode4",
                                     "O15",
                                     "ti320 40 DEFAULT",
                                     "Caf\x82 and M\x81ller",
                                     "tl20 70 DEFAULT",
                                     "Gone under a box",
                                     "O1",
                                     "RF10 60 400 90",
                                     "O15",
                                     "tl20 110 SUN",
                                     "Sun \x7F\x0Cred\x7F\x0F font",
                                     "te20 140 SUN",
                                     "First block line",
                                     "Second block line",
                                     "~",
                                     "fB20 14 0 320 250 14 Stroke words",
                                     "wv",
                                 }));
    // Has no mode line, so the first screen stays and its words are listed again ahead of this
    // one's.
    WriteFile(dir_ + "/TWO.SCR", Dos({"O15", "tl20 300 DEFAULT", "Kept screen, more words"}));
    // The picture comes between two texts: the one drawn before it is lost, the one drawn after it
    // remains.
    WriteFile(dir_ + "/THREE.SCR", Dos({"mode4", "O15", "tl20 40 DEFAULT", "Under the picture",
                                        "H VALLEY.PCX", "tl20 300 DEFAULT", "Over the picture"}));
    WriteFile(dir_ + "/FOUR.SCR", Dos({"mode4", "O15", "tl20 40 DEFAULT", "Only this"}));
  }
  std::string dir_;
};

TEST_F(WordsRun, TheTranscriptHoldsEachScreensWordsInDrawingOrderAndWhatWasDone) {
  // The keys walk 1, 2, 3, back to 2, then 3 and 4; q asks to quit and y accepts. On the way back
  // screen 2 lists only its own text, unlike the first visit, when the words of screen 1 were
  // still there.
  const RunResult run =
      RunTalpa({"--headless", "--transcript", "t.txt", "--keys", "nnbnnqy"}, dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadFile(dir_ + "/t.txt"),
            "Screen 1: ONE.SCR\n"
            "Café and Müller\n"
            "Sun red font\n"
            "First block line\n"
            "Second block line\n"
            "Stroke words\n"
            "> pressed N: Next\n"
            "\n"
            "Screen 2: TWO.SCR\n"
            "Café and Müller\n"
            "Sun red font\n"
            "First block line\n"
            "Second block line\n"
            "Stroke words\n"
            "Kept screen, more words\n"
            "> pressed N: Next\n"
            "\n"
            "Screen 3: THREE.SCR\n"
            "Over the picture\n"
            "> pressed B: Back\n"
            "\n"
            "Screen 2: TWO.SCR\n"
            "Kept screen, more words\n"
            "> pressed N: Next\n"
            "\n"
            "Screen 3: THREE.SCR\n"
            "Over the picture\n"
            "> pressed N: Next\n"
            "\n"
            "Screen 4: FOUR.SCR\n"
            "Only this\n"
            "> pressed Q: Quit\n"
            "> accepted\n");
  // The same run, the same file.
  ASSERT_EQ(RunTalpa({"--headless", "--transcript", "u.txt", "--keys", "nnbnnqy"}, dir_).exit_code,
            0);
  // Guards against anything that varies between runs, such as a time or a path, getting into the
  // transcript.
  EXPECT_EQ(ReadFile(dir_ + "/u.txt"), ReadFile(dir_ + "/t.txt"));
}

TEST_F(WordsRun, ATranscriptThatCannotBeWrittenSaysSoBeforeAnythingPlays) {
  // The folders in this path do not exist under dir_, so the file cannot be opened. The run must
  // end with status 1 and give the reason on the error output.
  const RunResult run =
      RunTalpa({"--headless", "--transcript", "no/such/folder/t.txt", "--keys", "qy"}, dir_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

TEST_F(WordsRun, CheckHintsAtAScreenWhoseWordsAreAPictureOnly) {
  WriteFile(dir_ + "/talpa.cfg", Dos({"THREE.SCR", "PHOTO.SCR"}));
  WriteFile(dir_ + "/PHOTO.SCR", Dos({"mode4", "H VALLEY.PCX"}));
  const RunResult run = RunTalpa({"--check", "talpa.cfg"}, dir_);
  EXPECT_EQ(run.exit_code, 0) << run.out;  // a hint leaves the status as it was
  EXPECT_EQ(run.out,
            "PHOTO.SCR:2: hint: the picture covers half the screen or more and the screen draws "
            "no text: words in it reach no transcript, export text or reader\n");
}

// The samples of a 16-bit mono WAV, from its data chunk.
std::vector<int16_t> WavSamples(const std::string& bytes) {
  std::vector<int16_t> samples;
  // Skips the 12 bytes of RIFF header: "RIFF", a size and "WAVE". After that come chunks, each
  // with a 4-byte name and a 4-byte size.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    uint32_t size = 0;
    // The size is stored lowest byte first, so the bytes are taken from the last to the first: 10
    // 00 00 00 gives 16.
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<uint8_t>(bytes[at + 4 + i]);
    at += 8;
    if (id == "data") {
      // Stops at the end of the chunk or of the file, whichever comes first, so a size larger than
      // the file reads nothing beyond it. An odd last byte is left out.
      for (std::size_t i = at; i + 1 < at + size && i + 1 < bytes.size(); i += 2) {
        // The casts to unsigned keep a byte of 80 or more from spreading its sign over the other
        // half: FF FF becomes FFFF, which is -1.
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               static_cast<uint8_t>(bytes[i + 1]) << 8));
      }
      break;
    }
    // Chunks are padded to an even length and the size does not count the padding: a chunk of 5
    // bytes takes up 6.
    at += size + (size & 1);
  }
  return samples;
}

int Loudest(const std::vector<int16_t>& samples) {
  int loudest = 0;
  // Works in int because the magnitude of -32768 does not fit 16 bits. No samples give 0, the same
  // as silence, so callers must check for an empty list themselves.
  for (const int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

TEST_F(WordsRun, ReadingAloudSpeaksAScreenThatHasNoSoundOfItsOwn) {
  WriteFile(dir_ + "/talpa.cfg", Dos({"FOUR.SCR"}));
  // Both runs share these keys and differ only in --read-aloud, so any sound in the first comes
  // from the reading. The wait gives it three seconds before the quit.
  const std::vector<std::string> walk = {"--headless", "--keys", "<wait 3000>qy"};
  std::vector<std::string> aloud = walk, quiet = walk;
  aloud.insert(aloud.end(), {"--read-aloud", "--audio-out", "aloud.wav"});
  quiet.insert(quiet.end(), {"--audio-out", "quiet.wav"});
  ASSERT_EQ(RunTalpa(aloud, dir_).exit_code, 0);
  ASSERT_EQ(RunTalpa(quiet, dir_).exit_code, 0);
  const std::vector<int16_t> spoken = WavSamples(ReadFile(dir_ + "/aloud.wav"));
  const std::vector<int16_t> silent = WavSamples(ReadFile(dir_ + "/quiet.wav"));
  // Without this check a file with no samples would pass as a silent one.
  ASSERT_FALSE(silent.empty());
  EXPECT_EQ(Loudest(silent), 0);
  EXPECT_GT(Loudest(spoken), 1000);
}

// The last sample that sounds, in ms; -1 for none.
double LastSoundMs(const std::vector<int16_t>& samples) {
  // Testing before the decrement lets the unsigned index reach 0 without wrapping round, and an
  // empty list skips the loop.
  for (std::size_t i = samples.size(); i-- > 0;) {
    // 48 samples make a millisecond, so index 48000 is 1000 ms. Any value other than zero counts
    // as sound, however faint.
    if (samples[i] != 0) return static_cast<double>(i) / 48.0;
  }
  return -1;
}

TEST_F(WordsRun, AKeyStopsTheReadingAtOnceAndStillDoesWhatItDoes) {
  // A screen waiting on its hot spots: a key that clicks none does nothing
  // else, so what ends the reading is the key alone.
  WriteFile(dir_ + "/talpa.cfg", Dos({"HOT.SCR"}));
  WriteFile(dir_ + "/HOT.SCR",
            Dos({"mode4", "O15", "tl20 40 DEFAULT",
                 "A long sentence to read aloud, which takes a good few seconds to say.",
                 "j10 10 20 20 FOUR.SCR"}));
  // Returns the samples, so it uses EXPECT_EQ: the ASSERT macros return without a value and would
  // not compile here.
  const auto run = [&](const std::string& keys, const std::string& wav) {
    EXPECT_EQ(RunTalpa({"--headless", "--read-aloud", "--audio-out", wav, "--keys", keys}, dir_)
                  .exit_code,
              0);
    return WavSamples(ReadFile(dir_ + "/" + wav));
  };
  const std::vector<int16_t> whole = run("<wait 6000>", "whole.wav");
  // The waits add up to the same 6000 ms as in the whole run, with the key pressed after 500.
  const std::vector<int16_t> stopped = run("<wait 500>x<wait 5500>", "stopped.wav");
  // The three limits belong together: unhindered, the reading lasts well past the key; it had
  // begun before the key; and it ends within 100 ms of it.
  EXPECT_GT(LastSoundMs(whole), 2000);
  EXPECT_GT(LastSoundMs(stopped), 100);
  EXPECT_LT(LastSoundMs(stopped), 600);
  // The key still did what it does there: the run went on waiting on the spots.
  EXPECT_GT(stopped.size(), 5000u * 48);
}

TEST(MenuHighlight, TheItemUnderThePointerIsToldAsItMoves) {
  Options o;
  std::unique_ptr<Session> s = MakeTestSession(o, "<move 19 40><move 19 45><move 19 60>n");
  ASSERT_TRUE(SetVideoMode(*s, 16));
  std::vector<std::string> told;
  // Has to be set before ShowMainMenu, which uses up the pointer moves and the final n before it
  // returns.
  s->gfx.words.listener.highlight = [&](std::string_view item) { told.emplace_back(item); };
  // The pointer moves are fixed numbers, so the menu's place is fixed too. Rows 40 and 45 then
  // fall on one item and row 60 on the next.
  s->nav.MenuBox.MenuX = 0;
  s->nav.MenuBox.MenuY = 0;
  ShowMainMenu(*s);
  // Where the box opens is not told; Back, then (not again) Back, then Next.
  EXPECT_EQ(told, (std::vector<std::string>{"Back", "Next"}));
  EXPECT_EQ(s->gfx.words.highlight(), "");  // the box is closed
  // The menu's own texts must leave the record with the box, or they would count as words of the
  // screen.
  EXPECT_TRUE(s->gfx.words.words().empty());
}

TEST(DemoWords, TheDemosWalkGivesTheExpectedTranscript) {
  const std::string dir = CopyOfDemo("words-demo-walk");
  const std::string keys = DemoWalkKeys();
  const RunResult run = RunTalpa({"--headless", "--transcript", "walk.txt", "--keys", keys}, dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The whole file is compared, so a change to the demo's texts, its walk or the transcript's
  // format needs demo_walk.txt changed with it.
  EXPECT_EQ(ReadFile(dir + "/walk.txt"),
            ReadFile(std::string(TALPA_SOURCE_DIR) + "/tests/words/demo_walk.txt"));
}

TEST(DemoWords, TheExportPutsTheWordsBesideEachPicture) {
  const std::string dir = CopyOfDemo("words-demo-export");
  const RunResult run = RunTalpa({"--export", "out", "talpa.cfg"}, dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string index = ReadFile(dir + "/out/index.html");
  // Each piece is looked for on its own, so their order in the page is not tested; the message
  // names the one that is absent.
  for (const char* words :
       {"<img src=\"001-TITLE.SCR.png\" alt=\"TALPA\">",
        "<p>plays the presentations of the DOS years</p>",
        "<p>This presentation shows what the TALPA player can do.</p>", "alt=\"Text and fonts\"",
        "<p>SUN.GLY - a heavy face, proportional: iiii wwww</p>",
        "<p>Thank you for watching</p>"}) {
    EXPECT_NE(index.find(words), std::string::npos) << words;
  }
  // 15 characters are the 14 of the heading and its line end, so the heading must be a line of its
  // own at the top.
  EXPECT_EQ(ReadFile(dir + "/out/009-TEXT.SCR.txt").substr(0, 15), "Text and fonts\n");
  EXPECT_TRUE(fs::exists(dir + "/out/016-PUZZLE.SCR.txt"));
}

}  // namespace
}  // namespace talpa::test
