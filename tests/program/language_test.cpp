// The player and --check share one command table; these tests hold the
// player's actual reading of each command against what the checker assumes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/presentation/presentation_root.h"
#include "program/check_mode.h"
#include "script/language.h"
#include "script/script_fixture.h"

namespace talpa::test {
namespace {

class LanguageTest : public ScriptTest {};

// Lines of every shape a command can take.
std::vector<std::string> Samples(const CommandEntry& c) {
  const std::string l(1, c.letter);
  switch (c.shape) {
    case CommandShape::kNumbers:
      return {l + "1 2 3 4 5 6"};
    case CommandShape::kNumbersText:
      return {l + "1 2 3 4 TEXT"};
    case CommandShape::kName:
      return {l + " NOFILE.XYZ"};
    case CommandShape::kHotSpot:
      return {l + "1 2 3 4 NOWHERE.SCR"};
    case CommandShape::kText:
      return {l + "i1 2 DEFAULT", l + "l1 2 DEFAULT", l + "e1 2 DEFAULT", l + "v1 2 3 4 DEFAULT",
              l + "x1 2"};
    case CommandShape::kSkipTwo:
      return {l};
  }
  return {};
}

// Which following line the player reads next after executing `sample`:
// 0 for the line right after it, 1 for the one after that, ...
int NextLineAfter(Session& s, const std::string& dir, const std::string& sample,
                  const std::vector<std::string>& after) {
  std::string script = sample + "\r\n";
  for (const std::string& line : after) script += line + "\r\n";
  WriteFile(dir + "/T.SCR", script);
  s.script.reader.ScreenName = "T.SCR";
  OpenScript(s);
  ExecuteLine(s, "");
  ReadLine(s);
  const std::string next = s.script.reader.CommandLine.str();
  CloseScript(s);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == next) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(LanguageTest, EveryCommandReadsTheLinesTheCheckerSkips) {
  // Distinct lines after the command, a text block's end among them.
  const std::vector<std::string> after{"1A", "2B", "~", "3C", "4D", "5E"};
  Session& s = Start(16, "abcdefgh");  // a key for U to take
  // The viewer and the puzzle are the floors above; their lines are what counts here.
  s.handlers.live_text = nullptr;
  s.handlers.tile_puzzle = nullptr;
  for (const CommandEntry& c : CommandTable()) {
    // A jump, an include and a loop change what is read next by design,
    // not by their shape.
    if (c.letter == 'J' || c.letter == 'I' || c.letter == 'l') continue;
    for (const std::string& sample : Samples(c)) {
      SCOPED_TRACE(sample);
      std::vector<ScriptLine> lines{{sample, sample.size()}};
      for (const std::string& a : after) lines.push_back({a, a.size()});
      const auto taken = static_cast<int>(LinesTaken(lines, 0));
      try {
        EXPECT_EQ(NextLineAfter(s, dir_, sample, after), taken);
      } catch (const RunEnd&) {
        ADD_FAILURE() << "the run ended";
      }
    }
  }
}

TEST_F(LanguageTest, TheCheckerKnowsExactlyTheLettersThePlayerDispatches) {
  for (int c = 'A'; c <= 'z'; ++c) {
    if (c > 'Z' && c < 'a') continue;
    const std::string line(1, static_cast<char>(c));
    Write("ONE.SCR", line + "\r\n");
    std::ostringstream out;
    CheckParameter("ONE.SCR", out, {.root = *CurrentFolderRoot()});
    const bool unknown = out.str().find("unknown command letter") != std::string::npos;
    EXPECT_EQ(unknown, FindCommand(static_cast<char>(c)) == nullptr) << line << ": " << out.str();
  }
}

TEST(Language, TheTableIsTheLettersOfTheLanguage) {
  std::string letters;
  for (const CommandEntry& c : CommandTable()) {
    letters.push_back(c.letter);
    EXPECT_NE(c.run, nullptr) << c.letter;
  }
  EXPECT_EQ(letters, "CDEFHIJKLOPQRSTUVWZfhijlmnstuvwz");
}

TEST(Language, LinesAreCutAtTheLimitAndEndAtCrOrALoneLf) {
  const std::string long_line(kScriptLineChars + 5, 'x');
  // LF then CR are two line ends; the LF of CR LF is dropped.
  const auto lines = SplitScriptLines("P1 2\n\r" + long_line + "\r\nlast");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "P1 2");
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].text.size(), static_cast<std::size_t>(kScriptLineChars));
  EXPECT_EQ(lines[2].length, long_line.size());
  EXPECT_EQ(lines[3].text, "last");
}

}  // namespace
}  // namespace talpa::test
