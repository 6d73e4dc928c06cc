// Prompts: accept or abandon, any key, text entry, and the chirp.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/output/snapshot.h"
#include "support/png_reader.h"
#include "ui/messages.h"
#include "ui/ui_fixture.h"

namespace talpa {
namespace {

using uitest::FillPattern;
using uitest::Frame;
using uitest::SessionInMode;

// Plays scripted keys and clicks into the prompts and checks the answer they leave in the session:
// the last key, the click flags and the text buffer. Most tests fill the screen with a pattern and
// compare frames before and after, so a prompt must put back each pixel it covered. Message
// prompts take their lines from the session, so the tests clear the list and add lines before the
// call. The chirp is checked through the sound log instead.
struct AcceptCase {
  const char* keys;
  // Passed on inverted, as SessionInMode takes no_mouse.
  bool mouse;
  int last_key;
  bool left, right;
};

// Keys and clicks give the same answer in both forms: Enter sets LeftClick as well as 'Y', and a
// right click sets 'N' as well as RightClick. Other input is passed over, so in the fifth row the
// prompt waits through letters, digits and special keys until the n.
const AcceptCase kAccept[] = {
    {"<Enter>", false, 'Y', true, false},
    {"<Esc>", false, 'N', false, true},
    {"y", false, 'Y', true, false},
    {"N", false, 'N', false, true},
    {"xq5 a<F1><Up><Tab>n", false, 'N', false, true},
    {"12<Bksp>Y", false, 'Y', true, false},
    {"<mclick 3 3>z<click 3 3>", true, 'Y', true, false},
    {"<rclick 3 3>", true, 'N', false, true},
    {"<buttons 3 3 3><move 4 4>y", true, 'Y', true, false},
};

TEST(AcceptOrAbandon, AnswersOnlyToYesNoEnterEscAndClicks) {
  for (const AcceptCase& c : kAccept) {
    SCOPED_TRACE(c.keys);
    auto s = SessionInMode(16, c.keys, !c.mouse);
    FillPattern(*s);
    const auto before = Frame(*s);
    AcceptOrAbandon(*s);
    EXPECT_EQ(s->input.LastKey, c.last_key);
    EXPECT_EQ(s->input.LeftClick, c.left);
    EXPECT_EQ(s->input.RightClick, c.right);
    EXPECT_EQ(Frame(*s), before);  // the status line is gone again
    EXPECT_FALSE(s->status.status_saved);
  }
}

// The rows 0..rows-1 of a PNG as RGB bytes; empty when it cannot be read.
std::vector<uint8_t> PngRows(const std::string& path, int rows) {
  test::PngImage png = test::ReadPng(path);
  if (!png.ok) return {};
  // Cutting the buffer keeps the top rows, as each pixel takes three bytes: 16 rows of a 640-pixel
  // picture are 30720 bytes. Asking for more rows than the picture has would add zero bytes.
  png.rgb.resize(static_cast<std::size_t>(rows) * png.width * 3);
  return png.rgb;
}

// The status line while the prompt waits, against the same text drawn directly.
TEST(AcceptOrAbandon, StatusTextNamesButtonsOrKeys) {
  const struct {
    bool mouse;
    const char* text;
  } cases[] = {{true, "L=Accept R=Abandon"}, {false, "[Enter]=Accept [Esc]=Abandon"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string dir = test::MakeTempDir("status");
    // The snapshot is taken from inside the script while the prompt still waits; the y after it
    // then ends the prompt.
    auto s = SessionInMode(16, "<snap " + dir + "/during.png>y", !c.mouse);
    AcceptOrAbandon(*s);
    ASSERT_EQ(s->input.LastKey, 'Y');
    auto reference = SessionInMode(16, "", !c.mouse);
    ShowStatus(*reference, c.text);
    ASSERT_TRUE(WriteSnapshot(reference->platform.video, dir + "/reference.png"));
    const auto during = PngRows(dir + "/during.png", 16);
    // Two unreadable pictures would both give an empty result and compare equal, so this has to
    // come first.
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during, PngRows(dir + "/reference.png", 16));
  }
}

TEST(PromptAccept, KeepsCallersColourAndJustification) {
  auto s = SessionInMode(16, "<Esc>");
  FillPattern(*s);
  const auto before = Frame(*s);
  // Values the prompt must hand back, set before the call and compared after it.
  GfxSetColor(s->gfx, 12);
  SetJustify(*s, 1, -1);
  ClearMessageLines(*s);
  AddMessageLine(*s, "Really?");
  PromptAccept(*s, -1, -1);
  EXPECT_EQ(s->input.LastKey, 'N');
  EXPECT_TRUE(s->input.RightClick);
  EXPECT_EQ(GfxGetColor(s->gfx), 12);
  EXPECT_EQ(s->input.JustifyX, 1);
  EXPECT_EQ(s->input.JustifyY, -1);
  EXPECT_EQ(Frame(*s), before);
  EXPECT_EQ(s->status.BoxDepth, 0);
}

TEST(PromptKey, ReturnsTheKeyAndRestores) {
  auto s = SessionInMode(16, "k");
  FillPattern(*s);
  const auto before = Frame(*s);
  ClearMessageLines(*s);
  AddMessageLine(*s, "Press a key");
  PromptKey(*s, -1, -1);
  // The key is kept as typed, unlike in AcceptOrAbandon, where y is reported as 'Y'.
  EXPECT_EQ(s->input.LastKey, 'k');
  EXPECT_EQ(Frame(*s), before);
}

struct TextCase {
  const char* name;
  const char* message;
  const char* keys;
  const char* text;
  int last_key;
};

// The entry is as wide as the message: "Name:" has five characters, so abcdefgh stops at abcde,
// and with no message one character still fits. Esc leaves the typed text in the buffer, so only
// LastKey 27 tells that the entry was abandoned. The Up key appends 'H', the character with the
// value 72 of its second code byte.
const TextCase kText[] = {
    {"typed", "Name:", "abc<Enter>", "abc", 13},
    {"backspace", "Name:", "abc<Bksp>d<Enter>", "abd", 13},
    {"backspace_on_empty", "Name:", "<Bksp><Bksp>x<Enter>", "x", 13},
    {"width_limit", "Name:", "abcdefgh<Enter>", "abcde", 13},
    {"escape_abandons", "Name:", "ab<Esc>", "ab", 27},
    {"extended_code_appends", "Name:", "<Up><Enter>", "H", 13},
    {"control_keys_ignored", "Name:", "<Tab><key 7>q<Enter>", "q", 13},
    {"blank_is_a_character", "Name:", "a b<Enter>", "a b", 13},
    {"empty_message", "", "abc<Enter>", "a", 13},
};

class PromptTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PromptTextTest, EditsTextBuffer) {
  const TextCase& c = GetParam();
  auto s = SessionInMode(16, c.keys);
  FillPattern(*s);
  const auto before = Frame(*s);
  // Old text that must be gone afterwards: each entry starts empty.
  s->status.TextBuffer = "old";
  ClearMessageLines(*s);
  if (*c.message) AddMessageLine(*s, c.message);
  PromptText(*s, -1, -1);
  EXPECT_EQ(s->status.TextBuffer, c.text);
  EXPECT_EQ(s->input.LastKey, c.last_key);
  EXPECT_EQ(Frame(*s), before);
  EXPECT_EQ(s->status.BoxDepth, 0);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Keys, PromptTextTest, testing::ValuesIn(kText),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PromptText, ClicksEndTheEntry) {
  // A left click ends the entry as Enter does (13), a right click as Esc does (27); the text typed
  // before stays in both cases.
  const std::pair<const char*, int> cases[] = {{"ab<click 1 1>", 13}, {"ab<rclick 1 1>", 27}};
  for (const auto& [keys, last_key] : cases) {
    auto s = SessionInMode(16, keys, /*no_mouse=*/false);
    ClearMessageLines(*s);
    AddMessageLine(*s, "File name:");
    PromptText(*s, -1, -1);
    EXPECT_EQ(s->status.TextBuffer, "ab");
    EXPECT_EQ(s->input.LastKey, last_key);
  }
}

TEST(PromptText, TwentyLinesLeaveNoRoomForAnEntryRow) {
  auto s = SessionInMode(18, "xy<Enter>");
  ClearMessageLines(*s);
  for (int i = 0; i < 20; ++i) AddMessageLine(*s, "line");
  PromptText(*s, -1, -1);
  // Twenty message lines do not stop the typing: the text is still collected, and the message list
  // is empty after the call.
  EXPECT_EQ(s->status.TextBuffer, "xy");
  EXPECT_EQ(s->status.MessageCount, 0);
}

TEST(Chirp, ThreeTonesThenSilence) {
  const std::string dir = test::MakeTempDir("chirp");
  Options o;
  o.sound_log_path = dir + "/sound.log";
  auto s = test::MakeTestSession(o);
  const uint64_t start = NowMs(s->platform);
  Chirp(*s);
  // Three tones of 80 ms each make 240 ms on the session's clock.
  EXPECT_EQ(NowMs(s->platform), start + 240);
  s.reset();  // closes the log
  std::istringstream log(test::ReadFile(dir + "/sound.log"));
  const uint32_t expected_hz[] = {1000, 2000, 4000, 0};
  // Each log entry is a time and a frequency. The fourth, 0 Hz at start + 240, is the end of the
  // last tone.
  for (int i = 0; i < 4; ++i) {
    uint64_t ms = 0;
    uint32_t hz = 99;
    ASSERT_TRUE(log >> ms >> hz) << i;
    EXPECT_EQ(ms, start + 80 * i);
    EXPECT_EQ(hz, expected_hz[i]);
  }
}

}  // namespace
}  // namespace talpa
