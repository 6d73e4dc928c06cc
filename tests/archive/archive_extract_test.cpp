// Extracting what a run opens, and only that, inside a private folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive_maker.h"
#include "platform/os/private_temp_dir.h"
#include "platform/presentation/archive_extract.h"
#include "platform/presentation/archive_index.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MadeEntry;
using Type = MadeEntry::Type;

// Each test sends the run's private folders to a folder of its own.
class Extraction : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("unpack");
    tmp_ = dir_ + "/tmp";
    ASSERT_EQ(::mkdir(tmp_.c_str(), 0700), 0);
    // The value is copied into a string because the setenv below may invalidate the pointer getenv
    // returned.
    const char* old = std::getenv("TMPDIR");
    old_tmpdir_ = old ? old : "";
    // Keeps an unset TMPDIR apart from an empty one, so TearDown can put back exactly what was
    // there.
    had_tmpdir_ = old != nullptr;
    ::setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    if (had_tmpdir_) {
      ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  // Reads `name` through a fresh index and extractor; "<none>" when unreadable.
  std::string ReadEntry(ArchiveExtractor& x, const ArchiveIndex& index, const std::string& name) {
    const ArchiveEntry* e = index.EntryOf(index.Lookup(ArchiveIndex::kRoot, name));
    if (!e) return "<no entry>";
    const auto path = x.Extract(*e, name);
    return path ? test::ReadFile(*path) : "<none>";
  }

  std::string dir_, tmp_, old_tmpdir_;
  bool had_tmpdir_ = false;
};

// Tests pick entries by position (1, 3 and 4), so the order matters. BIG.TXT is 300003 bytes with
// its own ending, so a copy cut short or put together wrongly does not compare equal.
const std::vector<MadeEntry> kShow = {
    {"SHOW/", "", Type::kDir},           {"SHOW/TALPA.CFG", "INTRO.SCR\r\nEND.SCR\r\n"},
    {"SHOW/INTRO.SCR", "v 16\r\n"},      {"SHOW/BIG.TXT", std::string(300000, 'x') + "end"},
    {"SHOW/END.SCR", "v 16\r\nc 4\r\n"},
};

TEST_F(Extraction, EveryFormatReadsTheSameBytes) {
  struct Case {
    const char* file;
    const char* format;
    const char* filter;
  };
  const Case cases[] = {
      {"show.zip", "zip", ""},          {"show.tar", "ustar", ""}, {"show.tar.gz", "pax", "gzip"},
      {"show.tar.bz2", "pax", "bzip2"}, {"show.7z", "7zip", ""},   {"show.iso", "iso9660", ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/" + c.file;
    ASSERT_TRUE(test::MakeArchive(path, c.format, c.filter, kShow)) << c.file;
    const auto index = ArchiveIndex::Read(ArchiveSource{path, {}});
    ASSERT_TRUE(index) << c.file << ": " << index.reason();
    ArchiveExtractor x(ArchiveSource{path, {}}, c.file, kDefaultExtractCapBytes);
    // Out of the archive's order: the reader starts again where it must.
    EXPECT_EQ(ReadEntry(x, *index, "show\\end.scr"), kShow[4].data) << c.file;
    EXPECT_EQ(ReadEntry(x, *index, "SHOW\\TALPA.CFG"), kShow[1].data) << c.file;
    EXPECT_EQ(ReadEntry(x, *index, "SHOW\\BIG.TXT"), kShow[3].data) << c.file;
    EXPECT_EQ(ReadEntry(x, *index, "SHOW\\TALPA.CFG"), kShow[1].data) << c.file;
    // TALPA.CFG was read twice but counts once: 20 + 300003 + 11 = 300034 bytes. A second
    // extraction of the same entry would make the sum larger.
    EXPECT_EQ(x.ExtractedBytes(),
              kShow[1].data.size() + kShow[3].data.size() + kShow[4].data.size())
        << c.file;
  }
}

TEST_F(Extraction, CpioIsNotRead) {
  // Its reader trusts the sizes in the header: refused as an unknown format.
  const std::string path = dir_ + "/show.cpio";
  ASSERT_TRUE(test::MakeArchive(path, "newc", "", kShow));
  const auto read = ArchiveIndex::Read(ArchiveSource{path, {}});
  EXPECT_FALSE(read);
  // A refusal has to carry a reason that can be shown, not just fail.
  EXPECT_FALSE(read.reason().empty());
}

TEST_F(Extraction, OnlyWhatIsOpenedIsExtracted) {
  const std::string path = dir_ + "/lazy.zip";
  ASSERT_TRUE(test::MakeArchive(path, "zip", "", kShow));
  const auto index = ArchiveIndex::Read(ArchiveSource{path, {}});
  ASSERT_TRUE(index);
  std::string folder;
  {
    // The extractor lives in this inner block so that its destructor has run before the last check
    // looks at what is left.
    ArchiveExtractor x(ArchiveSource{path, {}}, "lazy.zip", kDefaultExtractCapBytes);
    EXPECT_TRUE(test::FilesBelow(tmp_).empty());  // nothing before the first open
    const std::string own = tmp_ + "/talpa-" + std::to_string(::getuid());
    EXPECT_EQ(ReadEntry(x, *index, "SHOW/INTRO.SCR"), "v 16\r\n");
    folder = x.FolderPath();
    // Finding the text at position 0 makes this a prefix test; the rest of the folder name differs
    // from run to run.
    ASSERT_EQ(folder.rfind(own + "/talpa-extract-", 0), 0u) << folder;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The archive holds four files, but only the one that was read may appear on disk.
    EXPECT_EQ(test::FilesBelow(folder).size(), 1u);
  }
  // Gone with the run; the user's own folder stays for the next.
  EXPECT_EQ(test::FilesBelow(tmp_),
            std::vector<std::string>{"talpa-" + std::to_string(::getuid())});
}

// Climbing names, an absolute name and links are packed beside a harmless file. The folder listing
// taken before the reads must be the same afterwards. The extraction folder lies below dir_, so a
// name that climbs one or two levels out of it would still land where the listing sees it.
TEST_F(Extraction, HostileNamesNeverReachOutside) {
  const std::string path = dir_ + "/hostile.tar";
  ASSERT_TRUE(test::MakeArchive(path, "pax", "",
                                {
                                    {"../escaped.txt", "climb"},
                                    {"a/../../escaped2.txt", "climb"},
                                    {dir_ + "/absolute.txt", "absolute"},
                                    {"link", dir_, Type::kSymlink},
                                    {"link/through.txt", "through a link"},
                                    {"evil", "../../../../../../etc/passwd", Type::kSymlink},
                                    {"ok.txt", "fine"},
                                }));
  const auto index = ArchiveIndex::Read(ArchiveSource{path, {}});
  ASSERT_TRUE(index);
  // Made before the listing is taken; otherwise this folder, which outlives the extractor, would
  // show up as a difference at the end.
  UserTempFolder();  // the one folder a run leaves, for the next
  const std::vector<std::string> before = test::FilesBelow(dir_);
  {
    ArchiveExtractor x(ArchiveSource{path, {}}, "hostile.tar", kDefaultExtractCapBytes);
    EXPECT_EQ(ReadEntry(x, *index, "OK.TXT"), "fine");
    EXPECT_EQ(ReadEntry(x, *index, "EVIL"), "<no entry>");
    EXPECT_EQ(ReadEntry(x, *index, "..\\ESCAPED.TXT"), "<no entry>");
    // The absolute name lies inside the archive, and is read from there.
    EXPECT_EQ(ReadEntry(x, *index, (dir_ + "/absolute.txt").substr(1)), "absolute");
    // "link" was a link, then a folder: read inside the archive.
    EXPECT_EQ(ReadEntry(x, *index, "LINK\\THROUGH.TXT"), "through a link");
  }
  EXPECT_EQ(test::FilesBelow(dir_), before);
}

// With a limit of 1000000 bytes, A.TXT takes 600000. B.TXT would bring the total to 1200000 and is
// refused, and so is C.TXT. A refusal uses up nothing, so SMALL.TXT still fits at 600005.
TEST_F(Extraction, TheCapStopsABombWithOneLine) {
  const std::string path = dir_ + "/bomb.zip";
  ASSERT_TRUE(test::MakeArchive(path, "zip", "",
                                {{"A.TXT", std::string(600000, 'a')},
                                 {"B.TXT", std::string(600000, 'b')},
                                 {"C.TXT", std::string(600000, 'c')},
                                 {"SMALL.TXT", "small"}}));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_LT(st.st_size, 20000);  // a small file that grows on extraction
  const auto index = ArchiveIndex::Read(ArchiveSource{path, {}});
  ASSERT_TRUE(index);
  ArchiveExtractor x(ArchiveSource{path, {}}, "bomb.zip", 1000000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadEntry(x, *index, "A.TXT").size(), 600000u);
  EXPECT_EQ(ReadEntry(x, *index, "B.TXT"), "<none>");
  EXPECT_EQ(ReadEntry(x, *index, "C.TXT"), "<none>");
  EXPECT_EQ(ReadEntry(x, *index, "SMALL.TXT"), "small");
  const std::string said = testing::internal::GetCapturedStderr();
  // Comparing the whole output proves that the refusal of C.TXT adds no second message.
  EXPECT_EQ(said,
            "talpa: bomb.zip: B.TXT is not read: it would take this run past its limit of "
            "1000000 bytes extracted from the archive\n");
  // A.TXT and SMALL.TXT; the refused entries leave no files behind.
  EXPECT_EQ(test::FilesBelow(x.FolderPath()).size(), 2u);
}

TEST_F(Extraction, ABombThatHidesItsSizeIsStoppedWhileWriting) {
  // A stream without sizes: only the written bytes can tell.
  const std::string tar = dir_ + "/bomb.tar";
  ASSERT_TRUE(test::MakeArchive(tar, "ustar", "gzip", {{"BIG.TXT", std::string(3000000, 'z')}}));
  const auto index = ArchiveIndex::Read(ArchiveSource{tar, {}});
  ASSERT_TRUE(index);
  ArchiveEntry entry = *index->EntryOf(index->Lookup(ArchiveIndex::kRoot, "BIG.TXT"));
  // Takes the known size away, so the entry cannot be refused before extraction starts and the
  // limit has to act on the bytes as they are written.
  entry.size = -1;
  ArchiveExtractor x(ArchiveSource{tar, {}}, "bomb.tar", 1000000);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(x.Extract(entry, "BIG.TXT"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("past its limit"), std::string::npos);
  // The part already written when the limit struck must be removed again.
  EXPECT_TRUE(test::FilesBelow(x.FolderPath()).empty());
}

// Cuts each format at several points and accepts a refusal at any stage, but never partial
// content. In the ustar case each member takes 512 + 70144 = 70656 bytes, so the cut at half falls
// just after FIRST.TXT ends and SECOND.TXT is the one that is damaged.
TEST_F(Extraction, DamagedArchivesReadAsFilesThatCannotBeRead) {
  for (const char* format : {"zip", "iso9660", "ustar", "7zip"}) {
    const std::string whole = dir_ + "/whole." + format;
    ASSERT_TRUE(test::MakeArchive(
        whole, format, "",
        {{"FIRST.TXT", std::string(70000, '1')}, {"SECOND.TXT", std::string(70000, '2')}}));
    const std::string bytes = test::ReadFile(whole);
    for (const double part : {0.1, 0.5, 0.7, 0.9}) {
      const std::string cut = dir_ + "/cut." + format;
      test::WriteFile(cut, bytes.substr(0, static_cast<std::size_t>(bytes.size() * part)));
      const auto index = ArchiveIndex::Read(ArchiveSource{cut, {}});
      if (!index) continue;  // not even a table: the archive cannot be read
      ArchiveExtractor x(ArchiveSource{cut, {}}, "cut", kDefaultExtractCapBytes);
      for (const char* name : {"FIRST.TXT", "SECOND.TXT"}) {
        const std::string got = ReadEntry(x, *index, name);
        // Whole or not at all.
        if (got != "<none>" && got != "<no entry>") {
          // Each file repeats a single digit, so the first letter of its name is enough to rebuild
          // the full 70000 bytes expected.
          EXPECT_EQ(got, std::string(70000, name[0] == 'F' ? '1' : '2')) << format << " " << part;
        }
      }
    }
  }
}

// Sets up one folder for each case the sweep must tell apart: in use, abandoned, too young, not
// private, and holding a foreign file. Only the abandoned one may go.
TEST(PrivateTempDirs, AbandonedFoldersGoLiveOnesStay) {
  const std::string parent = test::MakeTempDir("tempdirs");
  auto live = PrivateTempDir::MakeIn(parent);
  ASSERT_TRUE(live);
  const std::string abandoned = parent + "/talpa-extract-AbCd12";
  ASSERT_EQ(::mkdir(abandoned.c_str(), 0700), 0);
  // The sweep has to recognise this name as an extracted file to empty the folder; notes.txt below
  // is the counterpart it must leave alone.
  test::WriteFile(abandoned + "/3-X.PCX", "left behind");
  const std::string kept = parent + "/talpa-extract-Kept12";
  ASSERT_EQ(::mkdir(kept.c_str(), 0700), 0);
  test::WriteFile(kept + "/notes.txt", "not an extracted file");
  const std::string young = parent + "/talpa-extract-Young1";
  ASSERT_EQ(::mkdir(young.c_str(), 0700), 0);
  const std::string not_ours = parent + "/talpa-extract-Open12";
  ASSERT_EQ(::mkdir(not_ours.c_str(), 0755), 0);  // not private: someone else's
  // Age everything but the young one past the grace time.
  for (const std::string& d : {live->path(), abandoned, not_ours, kept}) {
    // Ageing comes after the files are written, because creating a file in a folder renews the
    // folder's modification time.
    test::RunCommand("/usr/bin/touch", {"-d", "2001-01-01", d});
  }
  PrivateTempDir::MakeIn(parent).reset();  // a run that ends sweeps
  struct stat st {};
  EXPECT_NE(::stat(abandoned.c_str(), &st), 0);
  EXPECT_EQ(::stat(live->path().c_str(), &st), 0);  // locked by its run
  // It is as private as the abandoned folder and just as unused, so its age alone protects it.
  EXPECT_EQ(::stat(young.c_str(), &st), 0);
  EXPECT_EQ(::stat(not_ours.c_str(), &st), 0);
  EXPECT_EQ(::stat((kept + "/notes.txt").c_str(), &st), 0);  // only our own files go
  // Copied first, because the path is read through the object that the reset destroys.
  const std::string live_path = live->path();
  // Ending the run removes its own folder at once, with no grace time and no later sweep.
  live.reset();
  EXPECT_NE(::stat(live_path.c_str(), &st), 0);
}

}  // namespace
}  // namespace talpa
