// talpa-web: only the files a presentation reaches are packed, nothing from
// outside its folder, and the data file and its parts hold every byte at the
// place the index says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/web_pack.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

// Runs the talpa-web binary on small presentations built in temporary folders and calls the
// packing functions directly for sizes and names. The tool tests go from MakePresentation and
// MakeRuntime through a run to ReadIndex, whose records show which files were packed. The packing
// test follows those records back to the stored bytes and compares them with the originals. A
// record places its file either in presentation.dat, counted from the end of the index, or in the
// tail, which is the numbered part files joined in order.
struct PackedFile {
  std::string name;
  // Counted from ReadIndex's base for a file in presentation.dat, and from the first byte of the
  // joined parts when tail is true.
  uint64_t offset = 0;
  uint64_t size = 0;
  bool tail = false;
};

// The index of presentation.dat, read with a few finds (its layout is ours).
std::vector<PackedFile> ReadIndex(const std::string& data, std::size_t& base) {
  // Bytes 8 to 11 hold the length of the index, lowest byte first. Each goes through uint8_t
  // because a plain char may be signed, and a byte of 0x80 or more would then spread its sign over
  // the higher bits.
  const uint32_t n = static_cast<uint8_t>(data[8]) | static_cast<uint8_t>(data[9]) << 8 |
                     static_cast<uint8_t>(data[10]) << 16 | static_cast<uint8_t>(data[11]) << 24;
  // The index starts at byte 12 and the packed bytes follow it directly, so an index of 100 bytes
  // gives a base of 112.
  base = 12 + n;
  const std::string index = data.substr(12, n);
  std::vector<PackedFile> files;
  for (std::size_t at = index.find("{\"name\":\""); at != std::string::npos;
       at = index.find("{\"name\":\"", at + 1)) {
    // The fixed steps are the lengths of the searched keys: 9 for the opening up to the name, 9
    // for the offset key, 7 for size and tail. The name ends at the next quote, so this reader
    // suits names without quotes or escapes. The other keys must come after the name in their
    // record, or the search would find those of the next one.
    PackedFile f;
    const std::size_t name_end = index.find('"', at + 9);
    f.name = index.substr(at + 9, name_end - at - 9);
    f.offset = std::stoull(index.substr(index.find("\"offset\":", at) + 9));
    f.size = std::stoull(index.substr(index.find("\"size\":", at) + 7));
    f.tail = index.compare(index.find("\"tail\":", at) + 7, 4, "true") == 0;
    files.push_back(f);
  }
  return files;
}

// Keeps the order of the index, so the comparisons below check the order of the files as well as
// which they are.
std::vector<std::string> Names(const std::vector<PackedFile>& files) {
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name);
  return names;
}

// A presentation with a file nobody names, an include that names a picture,
// a hot spot, and a reference out of the folder.
std::string MakePresentation(const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  fs::create_directories(dir + "/show/art");
  WriteFile(dir + "/show/talpa.cfg", "ONE.SCR\r\n");
  // The references differ from the files on disk in case, and PARTS.INC uses a backslash.
  // SECRET.PCX does exist one level above show, so its absence from the pack comes from where it
  // lies and not from a failed lookup.
  WriteFile(dir + "/show/ONE.SCR", "I parts.inc\rj0 0 10 10 two.scr\rH ..\\SECRET.PCX\r");
  WriteFile(dir + "/show/PARTS.INC", "H ART\\PIC.PCX\r");
  WriteFile(dir + "/show/TWO.SCR", "C10 10 5\r");
  WriteFile(dir + "/show/art/pic.pcx", "not really a picture");
  WriteFile(dir + "/show/UNUSED.TXT", "nobody reads me");
  WriteFile(dir + "/SECRET.PCX", "outside");
  return dir;
}

// A stand-in for the built player beside the real page template.
std::string MakeRuntime(const std::string& dir) {
  const std::string runtime = dir + "/runtime";
  fs::create_directories(runtime);
  WriteFile(runtime + "/talpa.js", "// player");
  WriteFile(runtime + "/talpa-page.js", "// page");
  WriteFile(runtime + "/talpa.wasm", "wasm");
  WriteFile(runtime + "/talpa-wasm.js", "// wasm");
  // copy_file throws when the target exists, so this can be called once for each directory. The
  // --all run below therefore passes the runtime folder by its path.
  fs::copy_file(TALPA_SOURCE_DIR "/web/index.html", runtime + "/index.html");
  return runtime;
}

TEST(WebTool, PacksWhatThePresentationReachesAndNothingOutside) {
  const std::string dir = MakePresentation("web-reach");
  const RunResult run = RunCommand(ToolPath("talpa-web"),
                                   {"--runtime", MakeRuntime(dir), dir + "/show", dir + "/out"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadFile(dir + "/out/talpa.js"), "// player");
  const std::string page = ReadFile(dir + "/out/index.html");
  // Titled as the window is, by the folder.
  EXPECT_NE(page.find("<title>show - TALPA</title>"), std::string::npos);
  EXPECT_NE(page.find("\"embed\":\"presentation.js\""), std::string::npos);
  std::size_t base = 0;
  const auto files = ReadIndex(ReadFile(dir + "/out/presentation.dat"), base);
  // Names appear as they are spelled on disk, not as the scripts write them: two.scr is listed as
  // TWO.SCR. The order is by byte value, capitals before small letters. UNUSED.TXT is missing
  // because no script names it.
  EXPECT_EQ(Names(files), (std::vector<std::string>{"ONE.SCR", "PARTS.INC", "TWO.SCR",
                                                    "art/pic.pcx", "talpa.cfg"}));
  // A reference out of the folder is reported on standard error but does not fail the run, which
  // ended with 0 above.
  EXPECT_NE(run.err.find("SECRET.PCX is outside the presentation's folder"), std::string::npos);

  // --all: every file of the folder, still nothing from outside it.
  const RunResult all = RunCommand(
      ToolPath("talpa-web"), {"--all", "--runtime", dir + "/runtime", dir + "/show", dir + "/all"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  EXPECT_EQ(Names(ReadIndex(ReadFile(dir + "/all/presentation.dat"), base)),
            (std::vector<std::string>{"ONE.SCR", "PARTS.INC", "TWO.SCR", "UNUSED.TXT",
                                      "art/pic.pcx", "talpa.cfg"}));
}

TEST(WebTool, RefusesWhatCannotBePacked) {
  const std::string dir = MakePresentation("web-refuse");
  const std::string runtime = MakeRuntime(dir);
  // The first two cases differ in what is missing: none has an existing parent folder, while
  // none/x.cfg lies in a folder that is not there. The third gives the presentation's own folder
  // as the runtime, which has no player files.
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"no such presentation",
       {"--runtime", runtime, dir + "/none", dir + "/out"},
       "reaches no file"},
      {"no such folder",
       {"--runtime", runtime, dir + "/none/x.cfg", dir + "/out"},
       "no such folder"},
      {"no player built",
       {"--runtime", dir + "/show", dir + "/show", dir + "/out"},
       "no browser player"},
      {"one argument", {dir + "/show"}, "expected: PRESENTATION OUTDIR"},
      {"an unknown option", {"--fast", dir + "/show", dir + "/out"}, "unknown option --fast"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunCommand(ToolPath("talpa-web"), c.args);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
  }
}

TEST(WebPack, LargeFilesGoToPartsAndEveryByteIsWhereTheIndexSays) {
  const std::string dir = MakeTempDir("web-pack");
  // One file just over the part limit and one just at the large-file limit:
  // the first is split over parts, the second stays in the data file.
  const uint64_t large = tools::kWebLargeFileBytes + tools::kWebPartBytes + 17;
  std::string big(large, '\0'), edge(tools::kWebLargeFileBytes, '\0');
  // The two large files get different patterns, so bytes taken from the wrong file or from a
  // neighbouring place do not compare equal.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) >> 3);
  for (std::size_t i = 0; i < edge.size(); ++i) edge[i] = static_cast<char>(i * 7);
  WriteFile(dir + "/BIG.TXT", big);
  WriteFile(dir + "/EDGE.TXT", edge);
  WriteFile(dir + "/A.SCR", "C1 1 1\r");
  fs::create_directories(dir + "/out");
  const auto r = tools::WriteWebPack(
      {{"A.SCR", dir + "/A.SCR"}, {"BIG.TXT", dir + "/BIG.TXT"}, {"EDGE.TXT", dir + "/EDGE.TXT"}},
      dir + "/out");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.tail_bytes, large);
  // Division rounded up: the 17 odd bytes still need a part of their own.
  EXPECT_EQ(r.parts, (large + tools::kWebPartBytes - 1) / tools::kWebPartBytes);
  EXPECT_TRUE(r.embedded);

  const std::string data = ReadFile(dir + "/out/presentation.dat");
  std::string tail;
  for (uint64_t p = 0; p < r.parts; ++p) {
    std::string number = std::to_string(p);
    // Part names have six digits, so part 12 is 000012.bin. The subtraction needs numbers of at
    // most six digits, as it is unsigned and would wrap.
    number.insert(0, 6 - number.size(), '0');
    const std::string part = ReadFile(dir + "/out/presentation-parts/" + number + ".bin");
    // Only the last part may be short; the joined tail offsets rely on the parts following each
    // other without padding.
    if (p + 1 < r.parts) {
      EXPECT_EQ(part.size(), tools::kWebPartBytes);
    }
    tail += part;
  }
  std::size_t base = 0;
  const auto files = ReadIndex(data, base);
  ASSERT_EQ(files.size(), 3u);
  // head_bytes covers the whole data file, its header and index included.
  EXPECT_EQ(data.size(), r.head_bytes);
  for (const auto& f : files) {
    const std::string original = ReadFile(dir + "/" + f.name);
    ASSERT_EQ(f.size, original.size()) << f.name;
    EXPECT_EQ(f.tail, f.name == "BIG.TXT") << f.name;
    const std::string& from = f.tail ? tail : data;
    EXPECT_EQ(from.substr(f.tail ? f.offset : base + f.offset, f.size), original) << f.name;
  }
  // The embedded copy is the data file and then the parts, in base64.
  const std::string embed = ReadFile(dir + "/out/presentation.js");
  // A result of 0 from rfind with position 0 means that the text starts with this call.
  EXPECT_EQ(embed.rfind("talpaEmbeddedPack(\"", 0), 0u);
  // The 23 characters are the 19 of the opening checked above and 4 that close the call. Base64
  // turns each started group of three bytes into four characters, so 4 bytes would give (4 + 2) /
  // 3 * 4 = 8.
  EXPECT_EQ(embed.size() - 23, (data.size() + tail.size() + 2) / 3 * 4);
}

// Quotes, backslashes and control characters are escaped, while well-formed UTF-8 passes
// unchanged. A lone 0xE9 or a sequence cut after 0xC3 makes the call return false, and the output
// is then not looked at.
TEST(WebPack, NamesBecomeJsonStrings) {
  const struct {
    std::string name;
    bool ok;
    std::string json;
  } cases[] = {
      {"A.SCR", true, "\"A.SCR\""},
      {"say \"hi\"\\x", true, "\"say \\\"hi\\\"\\\\x\""},
      {"tab\there", true, "\"tab\\u0009here\""},
      {"caf\xC3\xA9", true, "\"caf\xC3\xA9\""},
      {"bad\xE9", false, ""},
      {"cut\xC3", false, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(tools::JsonString(c.name, out), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(out, c.json) << c.name;
    }
  }
}

}  // namespace
}  // namespace talpa::test
