// Find over a whole presentation, driven through the menu like a viewer.
// Every screen names a program of its own, so the exec log shows which
// screens were played; the resume file shows where the search stopped.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa {
namespace {

struct Presentation {
  std::string dir;
};

// Eight entries: the phrase stands in screens 3 and 6 and in the Live Text
// file of screen 5; INTRO.PCX and RUN.EXE hold it too but are never searched.
Presentation MakePresentation() {
  Presentation p{test::MakeTempDir("find")};
  const std::vector<std::string> list = {"S1", "S2", "S3",      "INTRO.PCX",
                                         "S5", "S6", "RUN.EXE", "S8"};
  std::string cfg;
  for (const auto& e : list) cfg += e + "\r\n";
  test::WriteFile(p.dir + "/talpa.cfg", cfg);
  for (const int n : {1, 2, 3, 5, 6, 8}) {
    std::string script = "s SHOWN" + std::to_string(n) + ".EXE\r";
    script += "RF10 10 100 100\r";
    if (n == 3) script += "; the Treasure map\r";
    if (n == 5) script += "tv20 20 600 300 DEFAULT\r0 STORY.TXT\r";
    if (n == 6) script += "; more TREASURE here\r; and treasure again\r";
    test::WriteFile(p.dir + "/S" + std::to_string(n), script);
  }
  test::WriteFile(p.dir + "/STORY.TXT", "Once upon a time\nthere was a treasure.\nThe end.\n");
  test::WriteFile(p.dir + "/INTRO.PCX", "treasure\r");
  test::WriteFile(p.dir + "/RUN.EXE", "treasure\r");
  return p;
}

std::vector<std::string> PlayedScreens(const std::string& exec_log) {
  std::vector<std::string> shown;
  std::size_t pos = 0;
  while ((pos = exec_log.find("SHOWN", pos)) != std::string::npos) {
    shown.push_back(exec_log.substr(pos + 5, exec_log.find('.', pos) - pos - 5));
    pos += 5;
  }
  return shown;
}

test::RunResult PlayWithKeys(const Presentation& p, const std::string& keys) {
  return test::RunTalpa({"--headless", "--no-mouse", "--exec-log", "exec.log", "--keys", keys},
                        p.dir);
}

TEST(FindPresentation, EnterContinuesEscStopsAndStays) {
  const Presentation p = MakePresentation();
  // Find "treasure": at screen 3 Enter goes on; the Live Text hit of screen 5
  // opens its window at the phrase (Esc ends its search at the hit, a second
  // Esc closes it) and goes on by itself; Esc at screen 6 stops there. Then quit.
  const auto r = PlayWithKeys(p,
                              "ftreasure<Enter><wait 100><Enter><wait 100><Esc><wait 100><Esc>"
                              "<wait 100><Esc><wait 100><Esc>y");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(p.dir + "/exec.log");
  EXPECT_EQ(PlayedScreens(log), (std::vector<std::string>{"1", "3", "5", "6", "6"})) << log;
  EXPECT_EQ(log.find("RUN.EXE"), std::string::npos) << "RUN.EXE is never opened";
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "6\r\n");
}

TEST(FindPresentation, NothingFoundEndsOnTheLastScreen) {
  const Presentation p = MakePresentation();
  const auto r = PlayWithKeys(p, "fnowhere<Enter><wait 100><Esc>y");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(p.dir + "/exec.log");
  EXPECT_EQ(PlayedScreens(log), (std::vector<std::string>{"1", "8"})) << log;
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "8\r\n");
}

// Find splits a Live Text file's lines as its viewer does: a DOS file (its
// first line ends with a CR) drops its stray LFs, a Unix file ends lines at
// them, and a lone CR ends a line in both.
TEST(FindPresentation, LiveTextLinesSplitAsTheViewerSplitsThem) {
  const struct {
    const char* name;
    const char* story;
    bool found;
  } cases[] = {
      {"LF", "Once\nthe golden key\n", true},
      {"CR LF", "Once\r\nthe golden key\r\n", true},
      {"a stray LF in a DOS file", "Once\r\nthe golden \nkey.\r\n", true},
      {"an LF in a Unix file", "Once\nthe golden \nkey.\n", false},
      {"a lone CR in a DOS file", "Once\r\nthe golden \rkey.\r\n", false},
      {"a lone CR in a Unix file", "Once\nthe golden \rkey.\n", false},
  };
  for (const auto& c : cases) {
    const Presentation p = MakePresentation();
    test::WriteFile(p.dir + "/STORY.TXT", c.story);
    // A hit opens screen 5's window at the phrase: Esc ends the viewer's
    // search, Esc closes it, and Find goes on to the last screen.
    const std::string keys = c.found ? "fgolden key<Enter><wait 100><Esc><wait 100><Esc>"
                                       "<wait 100><Esc>y"
                                     : "fgolden key<Enter><wait 100><Esc>y";
    const auto r = PlayWithKeys(p, keys);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> want =
        c.found ? std::vector<std::string>{"1", "5", "8"} : std::vector<std::string>{"1", "8"};
    EXPECT_EQ(PlayedScreens(test::ReadFile(p.dir + "/exec.log")), want) << c.name;
  }
}

TEST(FindPresentation, EmptyPhrasePlaysTheCurrentScreenAgain) {
  const Presentation p = MakePresentation();
  const auto r = PlayWithKeys(p, "f<Enter><wait 100><Esc>y");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(PlayedScreens(test::ReadFile(p.dir + "/exec.log")),
            (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "1\r\n");
}

TEST(FindPresentation, BadEntriesAndFilesDoNotStopTheSearch) {
  const Presentation p = MakePresentation();
  // A directory as an entry, a tv line without a file name, a Live Text
  // file of random bytes without any LF.
  std::string cfg = "S1\r\nADIR\r\nS2\r\nS8\r\n";
  test::WriteFile(p.dir + "/talpa.cfg", cfg);
  ASSERT_EQ(::mkdir((p.dir + "/ADIR").c_str(), 0755), 0);
  test::WriteFile(p.dir + "/S2",
                  "s SHOWN2.EXE\rtv0 0 100 100 DEFAULT\r\rtv0 0 10 10 DEFAULT\r1 NOISE.BIN\r");
  std::string noise;
  for (int i = 0; i < 50000; ++i)
    noise.push_back(static_cast<char>((i * 131 + 7) % 256 == 10 ? 11 : (i * 131 + 7) % 256));
  test::WriteFile(p.dir + "/NOISE.BIN", noise);
  test::WriteFile(p.dir + "/S8", "s SHOWN8.EXE\r; treasure\r");
  const auto r = PlayWithKeys(p, "ftreasure<Enter><wait 100><Esc><wait 100><Esc>y");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(PlayedScreens(test::ReadFile(p.dir + "/exec.log")),
            (std::vector<std::string>{"1", "8", "8"}));
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "4\r\n");
}

TEST(FindPresentation, EnterAtEveryHitShowsEachScreenOnce) {
  const Presentation p = MakePresentation();
  // Screen 6 holds the phrase twice and is shown once; the search then runs
  // through screen 8 to the end of the list and stays on the last screen.
  const auto r = PlayWithKeys(p,
                              "ftreasure<Enter><wait 100><Enter><wait 100><Esc><wait 100><Esc>"
                              "<wait 100><Enter><wait 100><Esc>y");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(p.dir + "/exec.log");
  EXPECT_EQ(PlayedScreens(log), (std::vector<std::string>{"1", "3", "5", "6", "8"})) << log;
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "8\r\n");
}

TEST(FindPresentation, PhraseEndedWithEscStopsAtTheFirstLine) {
  const Presentation p = MakePresentation();
  // The Esc that ends the entry is still the last key when the first line of
  // screen 1 has been read: the search stops there, before screen 3's hit.
  const auto r = PlayWithKeys(p, "ftreasure<Esc><wait 100><Esc>y");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(p.dir + "/exec.log");
  EXPECT_EQ(PlayedScreens(log), (std::vector<std::string>{"1", "1"})) << log;
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "1\r\n");
}

TEST(FindPresentation, FailedModeSwitchInAHitEndsTheSearch) {
  const Presentation p = MakePresentation();
  // On a CGA adapter screen 3 asks for a 256-colour mode that has no
  // fall-back; after its hit the search stops on it although Enter was given.
  test::WriteFile(p.dir + "/S3", "s SHOWN3.EXE\r; the Treasure map\rmode8\r");
  const auto r = test::RunTalpa(
      {"--headless", "--no-mouse", "--adapter", "cga", "--exec-log", "exec.log", "--keys",
       "ftreasure<Enter><wait 100><Enter>"
       "<wait 100><Esc>y"},
      p.dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(p.dir + "/exec.log");
  EXPECT_EQ(PlayedScreens(log), (std::vector<std::string>{"1", "3", "3"})) << log;
  EXPECT_EQ(test::ReadFile(p.dir + "/resume"), "3\r\n");
}

}  // namespace
}  // namespace talpa
