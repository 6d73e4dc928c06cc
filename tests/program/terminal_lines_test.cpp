// The lines the player writes for the user name a stranger's files: their
// control bytes reach standard error as \xHH, so a name can neither retitle
// the terminal nor ring its bell nor clear it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {
namespace {

// A terminal title set, the bell, and the screen cleared.
const std::string kHostile = "\x1b]0;owned\x07\x1b[2J";
// This is what kHostile must look like on standard error: each of its three control bytes (ESC,
// BEL, ESC) becomes four printable characters with lower-case hex digits, while printable bytes
// such as `]0;owned` pass through unchanged.
const std::string kShown = "\\x1b]0;owned\\x07\\x1b[2J";

// The CRC-32 that zip records, computed bit by bit: it starts from all ones, uses the reflected
// polynomial and complements the result. Empty input gives 0.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    // The cast keeps a byte of 80h or more from being sign-extended where char is signed, which
    // would flip the upper 24 bits of the CRC as well.
    crc ^= static_cast<uint8_t>(c);
    // `0u - (crc & 1u)` is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied or skipped without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Appends the low `bytes` bytes of `value`, lowest first, as zip stores its numbers: 0x04034b50 in
// 4 bytes becomes 50 4B 03 04, which begins with "PK". Higher bits are dropped, and `bytes` may be
// at most 4.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A zip of stored entries, written by hand: the names exactly as given.
void WriteZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& files) {
  // Local headers and data go straight into `zip`; the matching directory records collect in
  // `central`, which must follow the last entry.
  std::string zip, central;
  for (const auto& [name, data] : files) {
    // Taken before the header is appended, so the directory record below points at the entry's
    // signature.
    const auto offset = static_cast<uint32_t>(zip.size());
    const uint32_t crc = Crc32(data);
    const auto size = static_cast<uint32_t>(data.size());
    const auto name_size = static_cast<uint32_t>(name.size());
    Put(zip, 0x04034b50, 4);
    Put(zip, 20, 2);    // version needed
    Put(zip, 0, 2);     // flags
    Put(zip, 0, 2);     // stored
    Put(zip, 0, 2);     // time
    Put(zip, 0x21, 2);  // 1980-01-01
    Put(zip, crc, 4);
    // A stored entry has the same compressed and uncompressed size, hence the same number twice.
    Put(zip, size, 4);
    Put(zip, size, 4);
    Put(zip, name_size, 2);
    Put(zip, 0, 2);  // extra
    zip += name + data;
    Put(central, 0x02014b50, 4);
    Put(central, 20, 2);  // made by
    Put(central, 20, 2);  // needed
    Put(central, 0, 2);
    Put(central, 0, 2);
    Put(central, 0, 2);
    Put(central, 0x21, 2);
    Put(central, crc, 4);
    Put(central, size, 4);
    Put(central, size, 4);
    Put(central, name_size, 2);
    Put(central, 0, 2);  // extra
    Put(central, 0, 2);  // comment
    Put(central, 0, 2);  // disk
    Put(central, 0, 2);  // internal attributes
    Put(central, 0, 4);  // external attributes
    Put(central, offset, 4);
    central += name;
  }
  const auto count = static_cast<uint32_t>(files.size());
  // Read before `central` is appended; afterwards it would give the directory's end instead of its
  // start.
  const auto central_at = static_cast<uint32_t>(zip.size());
  zip += central;
  Put(zip, 0x06054b50, 4);
  Put(zip, 0, 2);
  Put(zip, 0, 2);
  // The entry count appears twice: for this disk and for the whole archive.
  Put(zip, count, 2);
  Put(zip, count, 2);
  Put(zip, static_cast<uint32_t>(central.size()), 4);
  Put(zip, central_at, 4);
  Put(zip, 0, 2);
  WriteFile(path, zip);
}

TEST(TerminalLines, AStrangersNamesReachStandardErrorEscaped) {
  struct Case {
    const char* what;
    // Makes the presentation in `dir` and returns the player's arguments.
    std::function<std::vector<std::string>(const std::string& dir)> make;
    int status;
    const char* told;  // a part of the line that names the file
  };
  // Well over the 100K that the --extract-cap case allows, so this entry cannot fit whatever was
  // read before it.
  const std::string big(300000, 'b');
  const Case cases[] = {
      {"a folder with two lists",
       [](const std::string& dir) {
         std::filesystem::create_directories(dir + "/show");
         WriteFile(dir + "/show/A" + kHostile + ".CFG", "A.SCR\r\n");
         WriteFile(dir + "/show/B" + kHostile + ".cfg", "A.SCR\r\n");
         return std::vector<std::string>{"--headless", "show"};
       },
       2, "several screen lists"},
      {"a zip with two lists",
       [](const std::string& dir) {
         WriteZip(dir + "/lists.zip", {{"A" + kHostile + ".CFG", "A.SCR\r\n"},
                                       {"B" + kHostile + ".cfg", "A.SCR\r\n"},
                                       {"A.SCR", "O4\r\n"}});
         return std::vector<std::string>{"--headless", "lists.zip"};
       },
       2, "several screen lists"},
      {"a list of more than 132 screens",
       [](const std::string& dir) {
         std::string list;
         // 140 lines are 8 more than the 132 the message speaks of. They all name one screen, so a
         // single file is enough.
         for (int i = 0; i < 140; ++i) list += "A.SCR\r\n";
         WriteFile(dir + "/L" + kHostile + ".cfg", list);
         WriteFile(dir + "/A.SCR", "O4\r\n");
         return std::vector<std::string>{"--headless", "--keys", "qy", "L" + kHostile + ".cfg"};
       },
       0, "more than 132 screens"},
      {"an entry past --extract-cap",
       [&big](const std::string& dir) {
         WriteZip(dir + "/Z" + kHostile + ".zip",
                  {{"talpa.cfg", "A.SCR\r\n"},
                   {"A.SCR", "mode4\r\ntv66 48 616 316 DEFAULT\r\n0 BIG" + kHostile + ".TXT\r\n"},
                   {"BIG" + kHostile + ".TXT", big}});
         return std::vector<std::string>{"--headless", "--extract-cap", "100K",
                                         "--keys",     "<Esc>qy",       "Z" + kHostile + ".zip"};
       },
       0, "is not read: it would take this run past its limit"},
      {"a screen that is not there",
       [](const std::string&) {
         return std::vector<std::string>{"--headless", "--keys", "qy", "M" + kHostile + ".SCR"};
       },
       0, "(give a list, a screen or a folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir("terminal-lines");
    const std::vector<std::string> args = c.make(dir);
    // `dir` is the working folder, which is why the cases can name their files by relative paths.
    const RunResult r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, c.status) << r.err;
    EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    // Needed beside the two checks below: those would also pass if the message left the name out
    // altogether.
    EXPECT_NE(r.err.find(kShown), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    EXPECT_TRUE(!r.err.empty() && r.err.back() == '\n');  // the line's own newline stays
  }
}

}  // namespace
}  // namespace talpa::test
