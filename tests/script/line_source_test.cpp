// The streaming line source gives the lines SplitScriptLines gives, and skips
// what LinesTaken skips, on the bytes that make lines tricky.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/presentation/presentation_root.h"
#include "script/language.h"
#include "script/line_source.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// These byte strings are written to files and read back through ScriptLineSource, with
// SplitScriptLines over the same bytes as the reference. One walk uses Peek and Advance to compare
// the lines themselves; a second uses SkipCommand to compare which line numbers remain as
// commands. The strings mix line ends, leave out final ones and cut text blocks short. With 16383
// q's and a CR, the LF is the first byte after a 16384-byte block.
const std::vector<std::string> kScripts = {
    "",
    "\r",
    "\n",
    "abc",
    "abc\r",
    "abc\r\r",
    "a\nb\r\nc\n",
    "a\n\nb\r\n\r\nc\r\r\n",
    std::string(16383, 'q') + "\r\nafter the block edge\n",
    std::string(250, 'x') + "\r" + std::string(16384, 'y') + "\rz",
    "tv 1 2 3 4 F\rx LIVE.TXT\rJ A\r",
    "te 1 2\rline\r~\rJ B\r",
    "te 1 2\r~\rJ C\r",
    "te 1 2\rno end\r",
    "te 1 2",
    "Q\ra\rb\rJ D\r",
    "tl 1 2\r",
};

TEST(ScriptLineSource, SameLinesAsTheWholeFileSplit) {
  const std::string dir = test::MakeTempDir("linesource");
  const auto root = CurrentFolderRoot();
  for (std::size_t n = 0; n < kScripts.size(); ++n) {
    const std::string& bytes = kScripts[n];
    const std::string path = dir + "/S" + std::to_string(n) + ".SCR";
    test::WriteFile(path, bytes);
    const std::vector<ScriptLine> lines = SplitScriptLines(bytes);

    ScriptLineSource source;
    ASSERT_TRUE(source.Open(*root, path));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const ScriptLine* got = source.Peek();
      ASSERT_NE(got, nullptr) << n << " line " << i;
      EXPECT_EQ(got->text, lines[i].text) << n;
      EXPECT_EQ(got->length, lines[i].length) << n;
      EXPECT_EQ(source.number(), i + 1);
      // Looking one line ahead must not move the source, and on the last line it must give null.
      const ScriptLine* next = source.Peek(1);
      EXPECT_EQ(next != nullptr, i + 1 < lines.size()) << n;
      if (next) {
        EXPECT_EQ(next->text, lines[i + 1].text) << n;
      }
      source.Advance();
    }
    EXPECT_EQ(source.Peek(), nullptr) << n;

    // The commands' own lines: the same lines are left as commands.
    std::vector<std::size_t> whole, streamed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      whole.push_back(i + 1);
      // LinesTaken counts the lines a command uses after its own, and the loop's ++i steps past
      // the command. For Q, a, b, J D, Q takes two lines, so whole becomes 1, 4.
      i += LinesTaken(lines, i);
    }
    ASSERT_TRUE(source.Open(*root, path));
    while (source.Peek()) {
      streamed.push_back(source.number());
      source.SkipCommand();
    }
    EXPECT_EQ(streamed, whole) << n;
  }
}

TEST(ScriptLineSource, MissingFileDoesNotOpen) {
  ScriptLineSource source;
  EXPECT_FALSE(source.Open(*CurrentFolderRoot(), "/nonexistent/NOPE.SCR"));
  EXPECT_EQ(source.Peek(), nullptr);
}

}  // namespace
}  // namespace talpa
