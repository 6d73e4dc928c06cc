// Reading the screen list as the DOS text file it is: lines end at CR, a LF
// right after the CR belongs to the line end, Ctrl-Z ends the file.
#include "navigation/screen_list.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "navigation/navigation_session.h"
#include "platform/dos_file.h"

namespace talpa {

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kEndOfFile = 26;

// Takes the file a byte at a time, so that a file of any size is read in
// small blocks and reading stops once the table is full.
class ListParser {
 public:
  // `count_past_table`: go on to the end of the file counting the names
  // that do not fit (for --check), instead of stopping at 132.
  explicit ListParser(ScreenTable& list, bool count_past_table = false)
      : list_(list), count_past_table_(count_past_table) {
    for (auto& entry : list_) entry.Clear();
  }

  // False once nothing more is taken: Ctrl-Z seen or 132 names read.
  bool Take(uint8_t byte) {
    if (byte == kEndOfFile) ended_ = true;
    if (Done()) return false;
    if (after_cr_ && byte == kLf) {
      after_cr_ = false;
      return true;
    }
    after_cr_ = false;
    if (byte == kCr) {
      EndLine();
      after_cr_ = true;
    } else if (n_ <= kMaxScreens) {
      list_[n_].Push(static_cast<char>(byte));  // beyond 12 characters: dropped
    } else {
      past_line_used_ = true;
    }
    return !Done();
  }

  // The table is full; whether a name would have followed is for `More`.
  bool Full() const { return !ended_ && n_ > kMaxScreens; }
  // A byte after a full table: any but a line end or Ctrl-Z is one more name.
  bool More(uint8_t byte) {
    if (byte == kEndOfFile) ended_ = true;
    return !ended_ && byte != kCr && byte != kLf;
  }

  // The end of the file (or Ctrl-Z): a last line without its CR still counts.
  uint8_t Finish() {
    if (n_ <= kMaxScreens || count_past_table_) EndLine();
    return static_cast<uint8_t>(std::min(n_ - 1, kMaxScreens));
  }
  // Names in the file, those past the table included (when counted).
  int Total() const { return std::min(n_ - 1, kMaxScreens) + past_table_; }

 private:
  bool Done() const { return ended_ || (n_ > kMaxScreens && !count_past_table_); }
  void EndLine() {
    if (n_ > kMaxScreens) {
      if (past_line_used_) ++past_table_;
      past_line_used_ = false;
    } else if (!list_[n_].empty()) {
      ++n_;
    }
  }

  ScreenTable& list_;
  const bool count_past_table_;
  int past_table_ = 0;
  bool past_line_used_ = false;
  int n_ = 1;
  bool after_cr_ = false;
  bool ended_ = false;
};

}  // namespace

uint8_t ParseScreenList(std::string_view bytes, ScreenTable& list) {
  ListParser parser(list);
  for (const char c : bytes) {
    if (!parser.Take(static_cast<uint8_t>(c))) break;
  }
  return parser.Finish();
}

ScreenListReading ParseWholeScreenList(std::string_view bytes, ScreenTable& list) {
  ListParser parser(list, true);
  for (const char c : bytes) {
    if (!parser.Take(static_cast<uint8_t>(c))) break;
  }
  const uint8_t count = parser.Finish();
  return {count, parser.Total()};
}

std::optional<ScreenListReading> ReadWholeScreenList(PresentationRoot* root,
                                                     std::string_view file_name,
                                                     ScreenTable& list) {
  DosFile file;
  if (!file.Open(root, file_name)) return std::nullopt;
  ListParser parser(list, true);
  // The 32-bit byte count of the system: what lies beyond is never read.
  int64_t left = std::min<int64_t>(file.Size(), std::numeric_limits<int32_t>::max());
  uint8_t block[4096];
  bool more = true;
  while (more && left > 0) {
    const std::size_t got =
        file.Read(block, static_cast<std::size_t>(std::min<int64_t>(left, sizeof block)));
    if (got == 0) break;
    left -= static_cast<int64_t>(got);
    for (std::size_t i = 0; i < got && more; ++i) more = parser.Take(block[i]);
  }
  const uint8_t count = parser.Finish();
  return ScreenListReading{count, parser.Total()};
}

bool ReadScreenList(NavigationSession& s, std::string_view file_name) {
  NavigationState& nav = s.nav;
  DosFile file;
  if (!file.Open(s.platform, file_name)) return false;
  ListParser parser(nav.ScreenList);
  uint8_t block[4096];
  bool more = true;
  bool dropped = false;
  while (more || (parser.Full() && !dropped)) {
    const std::size_t got = file.Read(block, sizeof block);
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      if (more) {
        more = parser.Take(block[i]);
      } else if (parser.Full() && !dropped) {
        dropped = parser.More(block[i]);
      } else {
        break;
      }
    }
  }
  file.Close();
  // The system plays 132 screens; a longer list says so instead of
  // silently losing the rest.
  if (dropped) {
    std::fprintf(stderr, "talpa: %.*s: more than 132 screens; only the first 132 are played\n",
                 static_cast<int>(file_name.size()), file_name.data());
  }
  nav.ScreenCount = parser.Finish();
  if (nav.ScreenCount == 0) return false;
  nav.CurrentScreen = 1;
  return true;
}

}  // namespace talpa
