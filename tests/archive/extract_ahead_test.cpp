// A large text read while it is extracted in the background: the bytes as
// the archive holds them wherever the reader seeks, the cap, damage and an
// early end of the run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_maker.h"
#include "platform/presentation/archive_index.h"
#include "platform/presentation/dos_file.h"
#include "platform/presentation/presentation_root.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MadeEntry;

// Lines that differ, so that a byte read from the wrong place shows.
std::string Text(std::size_t bytes) {
  std::string t;
  for (uint32_t i = 0; t.size() < bytes; ++i) {
    t += "line " + std::to_string(i * 2654435761u) + " of the guide\r\n";
  }
  t.resize(bytes);
  return t;
}

class ExtractAhead : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("ahead");
    const std::string tmp = dir_ + "/tmp";
    ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
    const char* old = std::getenv("TMPDIR");
    had_tmpdir_ = old != nullptr;
    old_tmpdir_ = old ? old : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    if (had_tmpdir_) {
      ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  std::unique_ptr<ArchiveRoot> Root(const std::string& path, uint64_t cap) {
    auto index = ArchiveIndex::Read(ArchiveSource{path, {}});
    if (!index) return nullptr;
    return std::make_unique<ArchiveRoot>(path, std::move(*index), ArchiveIndex::kRoot, cap);
  }
  // `n` bytes from `at`, as the viewer reads them.
  static std::string ReadAt(DosFile& f, int64_t at, std::size_t n) {
    std::string out(n, '\0');
    if (!f.Seek(at)) return "<no seek>";
    out.resize(f.Read(reinterpret_cast<uint8_t*>(out.data()), n));
    return out;
  }

  std::string dir_, old_tmpdir_;
  bool had_tmpdir_ = false;
};

TEST_F(ExtractAhead, ReadsTheArchivesBytesWhereverTheReaderSeeks) {
  const std::string big = Text(3'000'000);
  struct Case {
    const char* format;
    const char* filter;
  };
  for (const Case c :
       {Case{"zip", ""}, Case{"ustar", "gzip"}, Case{"iso9660", ""}, Case{"7zip", ""}}) {
    const std::string path = dir_ + "/show." + c.format;
    ASSERT_TRUE(
        test::MakeArchive(path, c.format, c.filter,
                          {{"A.SCR", "v 16\r\n"}, {"BIG.TXT", big}, {"SMALL.TXT", "tiny"}}));
    auto root = Root(path, 1ull << 30);
    ASSERT_TRUE(root) << c.format;
    DosFile f;
    ASSERT_TRUE(f.OpenAhead(*root, "big.txt")) << c.format;
    f.SetReadAhead(64 * 1024);
    EXPECT_EQ(f.Size(), static_cast<int64_t>(big.size())) << c.format;
    // Front, far ahead of the copy, back, the very end and past it.
    EXPECT_EQ(ReadAt(f, 0, 9000), big.substr(0, 9000)) << c.format;
    EXPECT_EQ(ReadAt(f, 2'500'000, 3000), big.substr(2'500'000, 3000)) << c.format;
    EXPECT_EQ(ReadAt(f, 100'000, 3000), big.substr(100'000, 3000)) << c.format;
    EXPECT_EQ(ReadAt(f, 2'999'000, 5000), big.substr(2'999'000)) << c.format;
    EXPECT_EQ(ReadAt(f, 3'000'000, 10), "") << c.format;
    // Opened again, the file is whole; the small one never needed a thread.
    DosFile again;
    ASSERT_TRUE(again.OpenAhead(*root, "BIG.TXT")) << c.format;
    EXPECT_EQ(ReadAt(again, 1'000'000, 100), big.substr(1'000'000, 100)) << c.format;
    DosFile small;
    ASSERT_TRUE(small.OpenAhead(*root, "SMALL.TXT")) << c.format;
    EXPECT_EQ(ReadAt(small, 0, 100), "tiny") << c.format;
    EXPECT_EQ(root->extractor().FolderPath().empty(), false) << c.format;
  }
}

TEST_F(ExtractAhead, TheCapHoldsAndIsSaidOnce) {
  const std::string path = dir_ + "/bomb.zip";
  ASSERT_TRUE(test::MakeArchive(
      path, "zip", "",
      {{"A.TXT", std::string(600'000, 'a')}, {"B.TXT", std::string(600'000, 'b')}}));
  auto root = Root(path, 1'000'000);
  ASSERT_TRUE(root);
  testing::internal::CaptureStderr();
  DosFile a, b;
  ASSERT_TRUE(a.OpenAhead(*root, "A.TXT"));
  EXPECT_EQ(ReadAt(a, 599'990, 100), std::string(10, 'a'));
  EXPECT_FALSE(b.OpenAhead(*root, "B.TXT"));
  EXPECT_FALSE(b.OpenAhead(*root, "B.TXT"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "talpa: bomb.zip: B.TXT is not read: it would take this run past its limit of "
            "1000000 bytes extracted from the archive\n");
}

TEST_F(ExtractAhead, DamageEndsTheTextWithoutAWaitAndThenItIsUnreadable) {
  // A tar cut in the middle of the text: its header promises more than follows.
  const std::string big = Text(2'000'000);
  const std::string whole = dir_ + "/whole.tar";
  ASSERT_TRUE(test::MakeArchive(whole, "ustar", "", {{"BIG.TXT", big}}));
  const std::string bytes = test::ReadFile(whole);
  const std::string cut = dir_ + "/cut.tar";
  test::WriteFile(cut, bytes.substr(0, bytes.size() / 2));
  auto root = Root(cut, 1ull << 30);
  ASSERT_TRUE(root);
  DosFile f;
  ASSERT_TRUE(f.OpenAhead(*root, "BIG.TXT"));
  const std::string front = ReadAt(f, 0, 9000);
  EXPECT_EQ(front, big.substr(0, 9000));
  // Past the cut: nothing, at once, rather than a wait for bytes that never come.
  EXPECT_EQ(ReadAt(f, 1'900'000, 100), "");
  DosFile again;
  EXPECT_FALSE(again.OpenAhead(*root, "BIG.TXT"));
}

TEST_F(ExtractAhead, TheRunEndsWhileACopyGoesOn) {
  const std::string path = dir_ + "/long.tar.gz";
  ASSERT_TRUE(test::MakeArchive(path, "ustar", "gzip", {{"BIG.TXT", Text(8'000'000)}}));
  std::string folder;
  {
    auto root = Root(path, 1ull << 30);
    ASSERT_TRUE(root);
    DosFile f;
    ASSERT_TRUE(f.OpenAhead(*root, "BIG.TXT"));
    EXPECT_EQ(ReadAt(f, 0, 20).substr(0, 5), "line ");
    folder = root->extractor().FolderPath();
    f.Close();
  }  // the copy is stopped, its folder removed
  struct stat st {};
  EXPECT_NE(::stat(folder.c_str(), &st), 0) << folder;
}

TEST_F(ExtractAhead, TheViewerShowsInAnArchiveWhatItShowsInAFolder) {
  // Pages far into a text read while its copy goes on, and its end.
  const std::string text = Text(4'000'000);
  const std::string screen =
      "mode4\r\nO1\r\nRF60 40 620 320\r\nO15\r\ntv66 48 616 316 DEFAULT\r\n0 TEXT\\BOOK.TXT\r\n";
  const std::string folder = dir_ + "/show";
  std::filesystem::create_directories(folder + "/TEXT");
  test::WriteFile(folder + "/OPEN.SCR", screen);
  test::WriteFile(folder + "/TEXT/BOOK.TXT", text);
  const std::string zip = dir_ + "/show.zip";
  const std::string tgz = dir_ + "/show.tar.gz";
  const std::vector<MadeEntry> entries{{"OPEN.SCR", screen}, {"TEXT/BOOK.TXT", text}};
  ASSERT_TRUE(test::MakeArchive(zip, "zip", "", entries));
  ASSERT_TRUE(test::MakeArchive(tgz, "ustar", "gzip", entries));
  std::vector<std::vector<uint8_t>> pages;  // the folder's, one for each key sequence
  for (const char* keys : {"<PgDn><PgDn><PgDn>", "<End><PgUp>"}) {
    std::vector<test::PngImage> frames;
    for (const std::string& at : {folder + "/OPEN.SCR", zip + "/OPEN.SCR", tgz + "/OPEN.SCR"}) {
      std::filesystem::remove(dir_ + "/t.png");
      const auto r =
          test::RunTalpa({"--headless", "--keys", keys, "--snapshot", "t.png", at}, dir_);
      ASSERT_EQ(r.exit_code, 0) << at << ": " << r.err;
      frames.push_back(test::ReadPng(dir_ + "/t.png"));
    }
    EXPECT_EQ(frames[0].pixels, frames[1].pixels) << keys << " (zip)";
    EXPECT_EQ(frames[0].pixels, frames[2].pixels) << keys << " (tar.gz)";
    pages.push_back(frames[0].pixels);
  }
  EXPECT_NE(pages[0], pages[1]);  // the text is there: the pages differ
}

}  // namespace
}  // namespace talpa
