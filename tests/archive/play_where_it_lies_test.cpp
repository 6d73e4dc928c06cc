// Playing a presentation from wherever it lies, through the binary: from its
// folder, from another directory, from archives and disc images; the resume
// file where the folder cannot be written; hostile archives.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_maker.h"
#include "support/png_reader.h"
#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MadeEntry;

// Runs the player on one small presentation from its folder, from another directory, and from
// archives and disc images, and compares what it draws, writes and reports. MakeShow writes the
// presentation, and MakeForms packs it with those of zip, bsdtar and xorriso that HaveProgram
// finds executable, so the forms tested depend on the machine. The fixture points the state and
// temporary folders below its own root, where the tests look for resume files and extraction
// folders left behind. Tour turns a run into three screenshots, to be compared with a tour made
// inside the folder.
bool HaveProgram(const char* path) {
  return ::access(path, X_OK) == 0;
}

// Each line carries its own number, so a text window paged to the wrong place gives other pixels.
std::string ShowText(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += "Line " + std::to_string(i) + " of the guide\r\n";
  return text;
}

// Mixed-case names, backslashes, a picture and a font in folders, an
// include and a Live Text file: names as a presentation of the time has them.
void MakeShow(const std::string& dir) {
  std::filesystem::create_directories(dir + "/Pics");
  std::filesystem::create_directories(dir + "/Text");
  // The list's names differ in case from the files written below, LIVE.SCR from Live.Scr for one,
  // and so do the names inside the screens. On a case-sensitive file system an exact lookup would
  // miss them.
  test::WriteFile(dir + "/Talpa.Cfg", "Intro.scr\r\nPICS\\Two.Scr\r\nLIVE.SCR\r\n");
  test::WriteFile(dir + "/Intro.scr",
                  "mode4\r\nO4\r\nRF0 0 639 349\r\nH pics\\logo.pcx 100 50\r\nI footer.inc\r\n");
  test::WriteFile(dir + "/Footer.Inc", "O14\r\nRF0 330 639 349\r\n");
  test::WriteFile(dir + "/Pics/Logo.Pcx",
                  test::ReadFile(std::string(TALPA_SOURCE_DIR) + "/demo/VALLEY.PCX"));
  test::WriteFile(dir + "/Sun.Gly",
                  test::ReadFile(std::string(TALPA_SOURCE_DIR) + "/demo/SUN.GLY"));
  // This screen lies in Pics but names SUN without a folder, while Sun.Gly lies beside the list.
  test::WriteFile(dir + "/Pics/Two.Scr",
                  "mode4\r\nO2\r\nRF0 0 639 349\r\nO15\r\ntl60 100 SUN\r\nHello from inside\r\n");
  test::WriteFile(dir + "/Live.Scr",
                  "mode4\r\nO1\r\nRF60 40 620 320\r\nO15\r\ntv66 48 616 316 DEFAULT\r\n0 "
                  "Text\\Guide.txt\r\n");
  test::WriteFile(dir + "/Text/Guide.txt", ShowText(3000));
}

// The name labels failures and tags the snapshot folder. The test of truncated archives also picks
// its forms by the names zip and iso, so renaming those here would drop them from it.
struct Made {
  std::string name;
  std::string path;
};

// The same presentation in every form the test machine can make.
std::vector<Made> MakeForms(const std::string& root, const std::string& show) {
  // The order is fixed, but a form whose tool is absent or fails is left out without a failure.
  // Callers that need a form must check for an empty result, and the first one is a zip only where
  // zip is installed.
  std::vector<Made> forms;
  const std::string zip = root + "/Show.zip";
  // Run from inside the folder on ".", so that the list lies at the archive's root with no Show
  // folder above it. The -C option does the same for bsdtar below.
  if (HaveProgram("/usr/bin/zip") &&
      test::RunCommand("/usr/bin/zip", {"-q", "-r", zip, "."}, show).exit_code == 0) {
    forms.push_back({"zip", zip});
  }
  if (HaveProgram("/usr/bin/bsdtar")) {
    const std::string tgz = root + "/Show.tar.gz";
    if (test::RunCommand("/usr/bin/bsdtar", {"-czf", tgz, "-C", show, "."}).exit_code == 0) {
      forms.push_back({"tar.gz", tgz});
    }
    const std::string sz = root + "/Show.7z";
    if (test::RunCommand("/usr/bin/bsdtar", {"--format", "7zip", "-cf", sz, "-C", show, "."})
            .exit_code == 0) {
      forms.push_back({"7z", sz});
    }
  }
  if (HaveProgram("/usr/bin/xorriso")) {
    const std::string iso = root + "/SHOW.ISO";
    if (test::RunCommand("/usr/bin/xorriso",
                         {"-as", "mkisofs", "-quiet", "-R", "-J", "-o", iso, show})
            .exit_code == 0) {
      forms.push_back({"iso", iso});
    }
    // Without Rock Ridge and Joliet this image holds bare ISO 9660 names, so the same screens must
    // be found under changed names.
    const std::string plain = root + "/PLAIN.ISO";
    if (test::RunCommand("/usr/bin/xorriso",
                         {"-as", "mkisofs", "-quiet", "--norock", "-o", plain, show})
            .exit_code == 0) {
      forms.push_back({"plain iso", plain});
    }
  }
  return forms;
}

class PlayWhereItLies : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test::MakeTempDir("where");
    // realpath writes up to PATH_MAX bytes into a buffer it is given, which is 4096 on Linux.
    char real[4096];
    ASSERT_NE(::realpath(root_.c_str(), real), nullptr);
    root_ = real;
    show_ = root_ + "/Show";
    MakeShow(show_);
    elsewhere_ = root_ + "/elsewhere";
    std::filesystem::create_directories(elsewhere_);
    // Only named here, not created: one test checks that playing from a writable folder does not
    // bring it into being. The temporary folder is created, since the runs are to extract into it.
    state_ = root_ + "/state";
    tmp_ = root_ + "/tmp";
    std::filesystem::create_directories(tmp_);
    Remember("XDG_STATE_HOME", state_);
    Remember("TMPDIR", tmp_);
  }
  void TearDown() override { env_.Restore(); }
  void Remember(const std::string& name, const std::string& value) { env_.Set(name, value); }

  // Plays through the three screens, paging the Live Text window, and
  // returns the three snapshots' pixels.
  std::vector<std::vector<uint8_t>> Tour(const std::vector<std::string>& first,
                                         const std::string& cwd, const std::string& tag) {
    // The tag must differ between tours of one test. With a shared folder, a snapshot that was not
    // written could be hidden by an older one of the same name.
    const std::string out = root_ + "/snaps-" + tag;
    std::filesystem::create_directories(out);
    // The snapshots are taken on screen 1, on screen 2 after one n, and on screen 3 after another
    // n and two pages down in its text window. Esc then comes before qy because that window is
    // open.
    std::vector<std::string> args = {"--headless", "--keys",
                                     "<snap " + out + "/1.png>n<snap " + out +
                                         "/2.png>n<PgDn><PgDn><snap " + out + "/3.png><Esc>qy"};
    // With no arguments the player takes the list in its working directory; the reference tours
    // are made that way.
    args.insert(args.end(), first.begin(), first.end());
    const auto r = test::RunTalpa(args, cwd);
    // Expectations rather than asserts, since a gtest assert cannot leave a function that returns
    // a value. Three items come back even after a failure, so callers may index them.
    EXPECT_EQ(r.exit_code, 0) << tag << ": " << r.err;
    std::vector<std::vector<uint8_t>> pixels;
    for (const char* n : {"/1.png", "/2.png", "/3.png"}) {
      const test::PngImage png = test::ReadPng(out + n);
      EXPECT_TRUE(png.ok) << tag << n;
      pixels.push_back(png.pixels);
    }
    return pixels;
  }

  // The listing is recursive, so a folder with files in it appears more than once. The result
  // tells whether something was left, not how many folders.
  std::vector<std::string> ExtractionFoldersLeft() const {
    std::vector<std::string> left;
    for (const std::string& name : test::FilesBelow(tmp_)) {
      if (name.find("talpa-extract-") != std::string::npos) left.push_back(name);
    }
    return left;
  }

  std::string root_, show_, elsewhere_, state_, tmp_;
  test::SavedEnvironment env_;
};

TEST_F(PlayWhereItLies, EveryFormLooksAsFromInsideItsFolder) {
  const auto reference = Tour({}, show_, "inside");
  // Each screen draws something of its own: the tour is not three blanks.
  ASSERT_TRUE(reference[0] != reference[1] && reference[1] != reference[2]);
  struct Form {
    std::string tag;
    std::vector<std::string> first;
  };
  // These reach the same folder by its path, by its list in another case than Talpa.Cfg on disk,
  // and by a path relative to the working directory.
  std::vector<Form> forms = {
      {"folder", {show_}},
      {"list in its folder", {show_ + "/TALPA.CFG"}},
      {"relative folder", {"../Show"}},
  };
  for (const Made& m : MakeForms(root_, show_)) forms.push_back({m.name, {m.path}});
  for (const Form& f : forms) {
    EXPECT_TRUE(Tour(f.first, elsewhere_, f.tag) == reference) << f.tag;
    EXPECT_TRUE(ExtractionFoldersLeft().empty()) << f.tag;
  }
}

std::string StateFiles(const std::string& state) {
  std::string names;
  for (const std::string& n : test::FilesBelow(state)) names += n + ";";
  return names;
}

TEST_F(PlayWhereItLies, ResumeInsideAnArchiveLivesInTheStateFolder) {
  const std::vector<Made> forms = MakeForms(root_, show_);
  ASSERT_FALSE(forms.empty());
  const Made& zip = forms.front();
  const std::string before = test::ReadFile(zip.path);
  // Quit on screen 2, then Res from a new run.
  auto r = test::RunTalpa({"--headless", "--keys", "nqy", zip.path}, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The resume file's name is not assumed: there must be exactly one file, and that one is read.
  const auto files = test::FilesBelow(state_ + "/talpa");
  ASSERT_EQ(files.size(), 1u) << StateFiles(state_);
  EXPECT_EQ(test::ReadFile(state_ + "/talpa/" + files[0]), "2\r\n");
  const std::string snap = root_ + "/res.png";
  // A new process has only the state file to go by. Having resumed at 2, it must draw the second
  // screen, which is reference[1].
  r = test::RunTalpa({"--headless", "--keys", "r<snap " + snap + ">qy", zip.path}, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto reference = Tour({}, show_, "inside-res");
  EXPECT_TRUE(test::ReadPng(snap).pixels == reference[1]);
  EXPECT_EQ(test::ReadFile(zip.path), before);  // the archive is never written
  EXPECT_FALSE(std::filesystem::exists(elsewhere_ + "/resume"));
  EXPECT_TRUE(ExtractionFoldersLeft().empty());
  // Another form of the same show is another presentation.
  if (forms.size() > 1) {
    // This form is left on screen 3, and its resume file must stand beside the first one instead
    // of replacing it.
    r = test::RunTalpa({"--headless", "--keys", "nn<Esc>qy", forms[1].path}, elsewhere_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test::FilesBelow(state_ + "/talpa").size(), 2u) << StateFiles(state_);
  }
}

TEST_F(PlayWhereItLies, AWritableFolderKeepsItsResumeBesideTheList) {
  // The resume file where the user started belongs to another presentation.
  test::WriteFile(elsewhere_ + "/resume", "2\r\n");
  const std::string snap = root_ + "/res-own.png";
  auto r = test::RunTalpa({"--headless", "--keys", "r<snap " + snap + ">qy", show_}, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // No resume file lies in show_ yet, so r must stay on the first screen. Had the 2 from the
  // working directory been taken, the second would show.
  EXPECT_TRUE(test::ReadPng(snap).pixels == Tour({}, show_, "inside-own")[0]);
  // The runs above also ended in this folder and may have left a resume file; without it, the 3
  // read below can only come from the next run.
  std::filesystem::remove(show_ + "/resume");
  r = test::RunTalpa({"--headless", "--keys", "nn<Esc>qy", show_}, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(test::ReadFile(show_ + "/resume"), "3\r\n");
  // With a writable folder the state folder must not even be created.
  EXPECT_FALSE(std::filesystem::exists(state_));
  EXPECT_EQ(test::ReadFile(elsewhere_ + "/resume"), "2\r\n");
}

// A read-only folder: as another user where modes count, else through a
// read-only bind mount in a mount namespace of its own.
TEST_F(PlayWhereItLies, AReadOnlyFolderKeepsItsOldResumeFile) {
  test::WriteFile(show_ + "/resume", "1\r\n");
  const std::string snap = root_ + "/ro.png";
  std::vector<std::string> play = {TALPA_BINARY, "--headless", "--keys", "nqy", show_};
  std::vector<std::string> res = {TALPA_BINARY, "--headless", "--keys", "r<snap " + snap + ">qy",
                                  show_};
  std::string how;
  std::vector<std::string> prefix;
  // Root may write whatever the mode bits say, so chmod makes the folder read-only only for other
  // users.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(show_.c_str(), 0555), 0);
    how = "chmod";
  } else if (HaveProgram("/usr/bin/unshare") &&
             test::RunCommand("/usr/bin/unshare", {"-m", "true"}).exit_code == 0) {
    how = "bind";
    // The folder is bound onto itself and that mount is then made read-only. This happens in the
    // namespace that unshare opened, so the test process still sees the folder as it was. The
    // shell then replaces itself with the command it was given.
    const std::string mount = "mount --bind '" + show_ + "' '" + show_ +
                              "' && mount -o remount,ro,bind '" + show_ + "' '" + show_ +
                              "' && exec \"$@\"";
    // The last "sh" fills the shell's $0; what run appends after it becomes "$@", the player and
    // its arguments.
    prefix = {"-m", "/bin/sh", "-c", mount, "sh"};
  } else {
    GTEST_SKIP() << "as root without mount namespaces no folder can be made read-only here";
  }
  const auto run = [&](const std::vector<std::string>& cmd) {
    if (prefix.empty()) return test::RunCommand(cmd[0], {cmd.begin() + 1, cmd.end()}, elsewhere_);
    std::vector<std::string> args = prefix;
    args.insert(args.end(), cmd.begin(), cmd.end());
    return test::RunCommand("/usr/bin/unshare", args, elsewhere_);
  };
  auto r = run(play);
  ASSERT_EQ(r.exit_code, 0) << how << ": " << r.err;
  // Two resume files now exist, the folder's with 1 and the state folder's with 2. The picture
  // compared at the end shows that the newer one, from the state folder, was taken.
  r = run(res);
  ASSERT_EQ(r.exit_code, 0) << how << ": " << r.err;
  if (how == "chmod") ::chmod(show_.c_str(), 0755);
  // Checked before the reference tour, which plays inside the folder and quits on screen 3, and so
  // could change this file.
  EXPECT_EQ(test::ReadFile(show_ + "/resume"), "1\r\n") << how;  // untouched
  const auto files = test::FilesBelow(state_ + "/talpa");
  ASSERT_EQ(files.size(), 1u) << how;
  EXPECT_EQ(test::ReadFile(state_ + "/talpa/" + files[0]), "2\r\n");
  const auto reference = Tour({}, show_, "inside-ro");
  EXPECT_TRUE(test::ReadPng(snap).pixels == reference[1]) << how;
}

TEST_F(PlayWhereItLies, ErrorsBeforeAnyModeAreOneLineAndStatusTwo) {
  test::WriteFile(root_ + "/junk.zip", "not a zip");
  test::WriteFile(show_ + "/Other.cfg", "Intro.scr\r\n");
  test::WriteFile(show_ + "/Third.cfg", "Intro.scr\r\n");
  const std::vector<Made> forms = MakeForms(root_, show_);
  struct Case {
    std::string first;
    std::string line;
  };
  std::vector<Case> cases = {
      {"nowhere/show.cfg", "talpa: nowhere: no such folder\n"},
      {"../Show", "talpa: ../Show: several screen lists and no talpa.cfg"},
      {"../junk.zip", "talpa: junk.zip: cannot be read as an archive ("},
  };
  // Removed only after MakeForms, so the archives still hold Talpa.Cfg while the folder is left
  // with two other lists and no way to choose between them.
  std::filesystem::remove(show_ + "/Talpa.Cfg");
  if (!forms.empty()) {
    cases.push_back({forms[0].path + "/NOPE/X.SCR", "the archive has no folder NOPE\n"});
  }
  for (const Case& c : cases) {
    const auto r = test::RunTalpa({"--headless", c.first}, elsewhere_);
    EXPECT_EQ(r.exit_code, 2) << c.first;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << c.first << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "") << "no mode was set, no banner: " << c.first;
  }
}

TEST_F(PlayWhereItLies, HostileArchivesTouchNothingOutside) {
  const std::string outside = root_ + "/outside";
  std::filesystem::create_directories(outside);
  test::WriteFile(outside + "/victim.txt", "keep me");
  const std::string zip = root_ + "/hostile.tar";
  // The archive reaches for the victim by a climbing entry, an absolute one and a link, and its
  // list names a climbing path as well. Seen from the working directory, ../outside/victim.txt is
  // the real file, so following it would show.
  ASSERT_TRUE(test::MakeArchive(zip, "pax", "",
                                {{"talpa.cfg", "A.SCR\r\n..\\outside\\victim.txt\r\nLINK.SCR\r\n"},
                                 {"A.SCR", "mode4\r\nO4\r\nRF0 0 639 349\r\n"},
                                 {"../outside/victim.txt", "overwritten"},
                                 {outside + "/victim.txt", "overwritten"},
                                 {"LINK.SCR", outside + "/victim.txt", MadeEntry::Type::kSymlink},
                                 {"BIG.TXT", std::string(2000000, 'b')}}));
  const std::vector<std::string> before = test::FilesBelow(root_);
  auto r = test::RunTalpa({"--headless", "--keys", "nnqy", zip}, elsewhere_);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(test::ReadFile(outside + "/victim.txt"), "keep me");
  EXPECT_TRUE(ExtractionFoldersLeft().empty());
  // A bomb over a lowered cap: one line, and the run goes on.
  test::WriteFile(root_ + "/BIG.SCR", "");
  ASSERT_TRUE(test::MakeArchive(root_ + "/bomb.zip", "zip", "",
                                {{"talpa.cfg", "A.SCR\r\n"},
                                 {"A.SCR", "mode4\r\ntv66 48 616 316 DEFAULT\r\n0 BIG.TXT\r\n"},
                                 {"BIG.TXT", std::string(2000000, 'b')}}));
  // BIG.TXT holds 2000000 bytes, twice the cap given here, so it must be refused while the screen
  // that asks for it still plays.
  r = test::RunTalpa(
      {"--headless", "--extract-cap", "1000000", "--keys", "<Esc>qy", root_ + "/bomb.zip"},
      elsewhere_);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("BIG.TXT is not read"), std::string::npos) << r.err;
  EXPECT_TRUE(ExtractionFoldersLeft().empty());
  // Only what was there before the runs is checked; new files, such as the second archive, are
  // allowed.
  for (const std::string& name : before)
    EXPECT_TRUE(std::filesystem::exists(root_ + "/" + name)) << name;
}

TEST_F(PlayWhereItLies, ProgramsNeverStartFromInsideAnArchive) {
  // Both scripts in the archive would create this file, and by its full path, so its absence shows
  // that neither ran, from whatever directory.
  const std::string marker = root_ + "/ran";
  const std::string zip = root_ + "/programs.zip";
  ASSERT_TRUE(test::MakeArchive(zip, "zip", "",
                                {{"talpa.cfg", "RUNME.EXE\r\nA.SCR\r\n"},
                                 {"A.SCR", "mode4\r\ns RUNME.EXE\r\ns HOST.EXE\r\n"},
                                 {"runme", "#!/bin/sh\ntouch '" + marker + "'\n"},
                                 {"HOST.EXE", "#!/bin/sh\ntouch '" + marker + "'\n"}}));
  const auto r = test::RunTalpa(
      {"--headless", "--programs", "path", "--exec-log", "exec.log", "--keys", " nqy", zip},
      elsewhere_);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(marker));
  const std::string log = test::ReadFile(elsewhere_ + "/exec.log");  // where it was typed
  // Only DOS programs run from inside an archive (on an extracted copy);
  // a Unix name is no DOS name there.
  EXPECT_NE(log.find("RUNME.EXE\t\t2\n"), std::string::npos) << log;
  EXPECT_NE(log.find("HOST.EXE\t\t5\n"), std::string::npos) << log;
}

TEST_F(PlayWhereItLies, ExportAndCheckTakeArchivesAndTellTheTruth) {
  const std::vector<Made> forms = MakeForms(root_, show_);
  ASSERT_FALSE(forms.empty());
  // The output folder is a relative name and must land in the working directory, not beside the
  // archive.
  auto r = test::RunTalpa({"--export", "out", forms[0].path}, elsewhere_);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(elsewhere_ + "/out/index.html"));
  EXPECT_TRUE(std::filesystem::exists(elsewhere_ + "/out/001-Intro.scr.png"));
  r = test::RunTalpa({"--check", forms[0].path}, elsewhere_);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // Missing screens: a line each, marked in the page, status 1.
  test::WriteFile(show_ + "/Talpa.Cfg", "Intro.scr\r\nGONE.SCR\r\nLIVE.SCR\r\nALSO.SCR\r\n");
  r = test::RunTalpa({"--export", "out2", show_}, elsewhere_);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("GONE.SCR"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ALSO.SCR"), std::string::npos) << r.err;
  const std::string html = test::ReadFile(elsewhere_ + "/out2/index.html");
  EXPECT_NE(html.find("missing"), std::string::npos) << html;
  // More screens than the system plays: one line, export, check and play alike.
  std::string list;
  for (int i = 0; i < 140; ++i) list += "Intro.scr\r\n";
  // The list has 140 screens, and the message must name the limit, 132. Both streams are searched,
  // so the test does not depend on which of them a mode writes to.
  test::WriteFile(show_ + "/Talpa.Cfg", list);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--export", "out3", show_},
                                               {"--check", show_},
                                               {"--headless", show_}}) {
    r = test::RunTalpa(args, elsewhere_);
    const std::string said = r.out + r.err;
    EXPECT_NE(said.find("132"), std::string::npos) << args[0] << ": " << said;
  }
}

TEST_F(PlayWhereItLies, TruncatedArchivesPlayWhatTheyHoldOrSayWhy) {
  int played = 0;
  for (const Made& m : MakeForms(root_, show_)) {
    // A zip closes with the record that locates its directory, so each of these cuts loses it.
    if (m.name != "zip" && m.name != "iso") continue;
    const std::string bytes = test::ReadFile(m.path);
    for (const double part : {0.3, 0.6, 0.95}) {
      // The fraction keeps the cuts of one archive apart, and the old file name stays at the end
      // with its extension: cut-0.300000-Show.zip.
      const std::string cut = root_ + "/cut-" + std::to_string(part) + "-" +
                              m.path.substr(m.path.find_last_of('/') + 1);
      test::WriteFile(cut, bytes.substr(0, static_cast<std::size_t>(bytes.size() * part)));
      const auto r = test::RunTalpa({"--headless", "--keys", "nn<Esc>qy", cut}, elsewhere_);
      // Either what can be read plays, or one line says the archive cannot be.
      EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 2) << m.name << " " << part;
      if (r.exit_code == 2) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      } else {
        ++played;
      }
      EXPECT_TRUE(ExtractionFoldersLeft().empty()) << m.name << " " << part;
    }
  }
  // Without this the test would also pass if each cut archive were refused, or if there were none
  // to cut.
  EXPECT_GT(played, 0);
}

// Another user's folder, as that user sees it: modes count for everyone but
// root, so the run is made as an unprivileged user where the test is root.
TEST_F(PlayWhereItLies, AnotherUsersFolderResumesFromTheStateFolder) {
  if (::geteuid() != 0 || !HaveProgram("/usr/bin/setpriv")) {
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  }
  // The same number stands as text in the setpriv arguments below; the two must agree, or the run
  // could not write to the folders handed to this user.
  constexpr uid_t kNobody = 65534;
  test::WriteFile(show_ + "/resume", "1\r\n");
  // Readable by everyone, writable by its owner alone.
  for (const std::string& d : {root_, show_, show_ + "/Pics", show_ + "/Text", elsewhere_}) {
    // The other user needs to pass through root_ to reach the folders below it, so root_ is opened
    // along with them.
    ASSERT_EQ(::chmod(d.c_str(), 0755), 0) << d;
  }
  std::filesystem::create_directories(state_);
  // The state and temporary folders are handed over, as the run has to write there while the
  // presentation stays closed to it.
  ASSERT_EQ(::chown(state_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(tmp_.c_str(), kNobody, kNobody), 0);
  const std::vector<std::string> as_nobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                              TALPA_BINARY, "--headless"};
  // The snapshot is written by the other user, so it goes where that user may write. It lies
  // beside the talpa folder and not in it, which keeps the count of resume files below at one.
  const std::string snap = state_ + "/other.png";
  auto args = as_nobody;
  args.insert(args.end(), {"--keys", "nqy", show_});
  auto r = test::RunCommand("/usr/bin/setpriv", args, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  args = as_nobody;
  args.insert(args.end(), {"--keys", "r<snap " + snap + ">qy", show_});
  r = test::RunCommand("/usr/bin/setpriv", args, elsewhere_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Read before the reference tour, which runs as root inside the folder and could write its own
  // resume file there.
  EXPECT_EQ(test::ReadFile(show_ + "/resume"), "1\r\n");  // the owner's, untouched
  const auto files = test::FilesBelow(state_ + "/talpa");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(test::ReadFile(state_ + "/talpa/" + files[0]), "2\r\n");
  EXPECT_TRUE(test::ReadPng(snap).pixels == Tour({}, show_, "inside-other")[1]);
}

}  // namespace
}  // namespace talpa
