// A line for every common mistake on the command line: an option with one
// dash, a parameter too many, a picture given as the screen to play, and a
// printout with no printer to take it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

constexpr const char* kTryHelp = "Try 'talpa --help'.\n";

TEST(Mistakes, AnOptionWithOneDashIsRefusedUnlessAFileHasItsName) {
  const std::string dir = MakeTempDir("one-dash");
  WriteFile(dir + "/ONE.SCR", "O0\r\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"-fullscreen"}, "talpa: unknown option '-fullscreen' (did you mean --fullscreen?)\n"},
      {{"-seed=4"}, "talpa: unknown option '-seed' (did you mean --seed?)\n"},
      {{"-fulscreen"}, "talpa: unknown option '-fulscreen' (did you mean --fullscreen?)\n"},
      {{"-x"}, "talpa: unknown option '-x'\n"},
      // SECOND may be any goto name, but not one of our options by one dash.
      {{"ONE.SCR", "-headless"}, "talpa: unknown option '-headless' (did you mean --headless?)\n"},
      {{"--fulscreen"}, "talpa: unknown option '--fulscreen' (did you mean --fullscreen?)\n"},
      {{"--nothing-like-it"}, "talpa: unknown option '--nothing-like-it'\n"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 2) << c.args[0];
    EXPECT_EQ(r.err, c.err + kTryHelp) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
  }
  // A DOS name may begin with a dash (any case), and after "--" any name is one.
  WriteFile(dir + "/-FULLSCREEN", "O0\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--keys", "x", "-fullscreen"},
        std::vector<std::string>{"--headless", "--keys", "x", "ONE.SCR", "-x"},
        std::vector<std::string>{"--headless", "--keys", "x", "--", "-seed"}}) {
    const RunResult r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 0) << args.back() << ": " << r.err;
    EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
  }
}

TEST(Mistakes, ParametersPastTheSecondAreSaidToBeIgnored) {
  const std::string dir = MakeTempDir("third");
  WriteFile(dir + "/ONE.SCR", "O0\r\n");
  const RunResult three = RunTalpa({"--headless", "--keys", "x", "ONE.SCR", "GOTO", "extra"}, dir);
  EXPECT_EQ(three.exit_code, 0);
  EXPECT_EQ(three.err,
            "talpa: ignoring 'extra': talpa reads two parameters at most (FIRST and SECOND)\n");
  const RunResult four = RunTalpa({"--headless", "--keys", "x", "ONE.SCR", "G", "a", "b"}, dir);
  EXPECT_EQ(four.err,
            "talpa: ignoring 'a', 'b': talpa reads two parameters at most (FIRST and SECOND)\n");
  const RunResult two = RunTalpa({"--headless", "--keys", "x", "ONE.SCR", "GOTO"}, dir);
  EXPECT_EQ(two.err, "");
}

// The heads of pictures of other kinds, and of the player's own under a
// name that does not say so.
TEST(Mistakes, APictureIsNoScreenScript) {
  const std::string dir = MakeTempDir("not-script");
  std::filesystem::create_directories(dir + "/pics");
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  WriteFile(dir + "/pics/my photo.png", png + std::string(64, '\0'));
  WriteFile(dir + "/shot.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
  WriteFile(dir + "/LOGO.DAT", "GIF89a\x01\0\x01\0");
  WriteFile(dir + "/SCENE.BIN", std::string("\x0A\x05\x01\x08\0\0\0\0", 8));
  // A script that happens to start with a line break and text is a script.
  WriteFile(dir + "/PLAIN.SCR", "\nO0\r\n");
  const struct {
    std::string first, err;
  } cases[] = {
      {"pics/my photo.png",
       "talpa: pics/my photo.png: a PNG picture, not a screen script; `talpa-picture to-pcx "
       "pics/my photo.png pics/MY_PHOTO.PCX` makes a PCX picture that TALPA shows\n"},
      {"shot.jpg",
       "talpa: shot.jpg: a JPEG picture, not a screen script; saved as PNG, `talpa-picture "
       "to-pcx shot.png SHOT.PCX` makes a PCX picture that TALPA shows\n"},
      {"LOGO.DAT",
       "talpa: LOGO.DAT: a GIF picture, not a screen script; named LOGO.GIF it is shown as a "
       "picture\n"},
      {"SCENE.BIN",
       "talpa: SCENE.BIN: a PCX picture, not a screen script; named SCENE.PCX it is shown as a "
       "picture\n"},
  };
  for (const auto& c : cases) {
    for (const bool check : {false, true}) {
      const std::vector<std::string> args = {check ? "--check" : "--headless", c.first};
      const RunResult r = RunTalpa(args, dir);
      EXPECT_EQ(r.exit_code, 2) << c.first << (check ? " --check" : "");
      EXPECT_EQ(r.err, c.err) << (check ? "--check" : "");
      EXPECT_EQ(r.out, "") << c.first;
    }
  }
  const RunResult plain = RunTalpa({"--headless", "--keys", "x", "PLAIN.SCR"}, dir);
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_EQ(plain.err, "");

  // Named by a list, it is one finding of --check among the others.
  WriteFile(dir + "/talpa.cfg", "PLAIN.SCR\r\nSHOT.JPG\r\n");
  WriteFile(dir + "/SHOT.JPG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
  const RunResult listed = RunTalpa({"--check"}, dir);
  EXPECT_EQ(listed.exit_code, 1);
  EXPECT_EQ(listed.out,
            "talpa.cfg:2: SHOT.JPG: a JPEG picture, not a screen script; saved as PNG, "
            "`talpa-picture to-pcx SHOT.png SHOT.PCX` makes a PCX picture that TALPA shows\n");
}

TEST(Mistakes, PrintingWithoutAPrinterNamesThePrinterOption) {
  const std::string dir = MakeTempDir("no-printer");
  std::filesystem::create_directories(dir + "/empty-path");
  WriteFile(dir + "/TEXT.TXT", "one\r\ntwo\r\n");
  WriteFile(dir + "/LIVE.SCR", "mode4\r\ntv10 10 600 300 DEFAULT\r\n10 TEXT.TXT\r\n");
  SavedEnvironment env;
  env.Set("PATH", dir + "/empty-path");  // no `lp` anywhere
  // Twice in one run: told once.
  const std::vector<std::string> print = {"--headless", "--keys", "Pyx Pyx<Esc>x", "LIVE.SCR"};
  const RunResult r = RunTalpa(print, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "talpa: no printer was found (no `lp` print command, or no default printer); "
            "--printer FILE writes the printout to a file\n");
  // A printer file that takes it, or a status asked for, says nothing.
  for (const std::vector<std::string>& quiet :
       {std::vector<std::string>{"--printer", dir + "/out.prn"},
        std::vector<std::string>{"--printer-status", "problem"}}) {
    std::vector<std::string> args = quiet;
    args.insert(args.end(), print.begin(), print.end());
    const RunResult q = RunTalpa(args, dir);
    EXPECT_EQ(q.exit_code, 0);
    EXPECT_EQ(q.err, "") << quiet[0];
  }
  EXPECT_NE(ReadFile(dir + "/out.prn").find("        one\r\n"), std::string::npos);
  // A printer file that cannot be written is named instead.
  std::vector<std::string> unwritable = {"--printer", dir + "/no/such/out.prn"};
  unwritable.insert(unwritable.end(), print.begin(), print.end());
  const RunResult u = RunTalpa(unwritable, dir);
  EXPECT_EQ(u.exit_code, 0);
  EXPECT_EQ(u.err, "talpa: cannot write the printer file " + dir + "/no/such/out.prn\n");
}

}  // namespace
}  // namespace talpa::test
