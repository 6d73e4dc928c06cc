// Reading the screen list as the text file it is: lines end by the rule of
// script/language.h (a DOS file's lines at CR, a Unix file's at LF too), and
// Ctrl-Z ends the file.
#include "navigation/screen_list.h"

#include <algorithm>
#include <limits>

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "platform/platform.h"
#include "platform/presentation/dos_case.h"
#include "platform/presentation/dos_file.h"
#include "script/language.h"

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
  explicit ListParser(ScreenTable& list, bool count_past_table = false,
                      std::array<int, kMaxScreens + 1>* line_of = nullptr)
      : list_(list), count_past_table_(count_past_table), line_of_(line_of) {
    for (auto& entry : list_) entry.Clear();
  }

  // False once nothing more is taken: Ctrl-Z seen or 132 names read.
  bool Take(uint8_t byte) {
    if (byte == kEndOfFile) ended_ = true;
    if (Done()) return false;
    switch (splitter_.Take(byte)) {
      case LineByte::kEnd:
        EndLine();
        break;
      case LineByte::kDropped:
        break;
      case LineByte::kPart:
        if (n_ <= kMaxScreens) {
          list_[n_].Push(static_cast<char>(byte));  // beyond 12 characters: dropped
        } else {
          past_line_used_ = true;
        }
        break;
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
    ++line_;
    if (n_ > kMaxScreens) {
      if (past_line_used_) ++past_table_;
      past_line_used_ = false;
    } else if (!list_[n_].empty()) {
      if (line_of_) (*line_of_)[static_cast<std::size_t>(n_)] = line_;
      ++n_;
    }
  }

  ScreenTable& list_;
  const bool count_past_table_;
  std::array<int, kMaxScreens + 1>* line_of_;
  int line_ = 0;
  int past_table_ = 0;
  bool past_line_used_ = false;
  int n_ = 1;
  LineSplitter splitter_;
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
  ScreenListReading reading;
  ListParser parser(list, true, &reading.line_of);
  for (const char c : bytes) {
    if (!parser.Take(static_cast<uint8_t>(c))) break;
  }
  reading.count = parser.Finish();
  reading.total = parser.Total();
  return reading;
}

int FindStartScreen(const ScreenTable& list, int count, std::string_view start) {
  if (start.empty()) return 1;
  if (start.size() <= 5 &&
      std::all_of(start.begin(), start.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = 0;
    for (const char d : start) n = n * 10 + (d - '0');
    return ClampScreen(n, count);
  }
  const std::string wanted = UpperCased(start);
  const auto stem = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 1; n <= count; ++n) {
      const std::string entry = UpperCased(list[static_cast<std::size_t>(n)].view());
      if (pass == 0 ? entry == wanted : stem(entry) == wanted) return n;
    }
  }
  return 0;
}

std::optional<ScreenListReading> ReadWholeScreenList(PresentationRoot& root,
                                                     std::string_view file_name,
                                                     ScreenTable& list) {
  DosFile file;
  if (!file.Open(root, file_name)) return std::nullopt;
  ScreenListReading reading;
  ListParser parser(list, true, &reading.line_of);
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
  reading.count = parser.Finish();
  reading.total = parser.Total();
  return reading;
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
    PrintWarning(std::string(file_name) + ": more than 132 screens; only the first 132 are played");
  }
  nav.ScreenCount = parser.Finish();
  if (nav.ScreenCount == 0) return false;
  nav.CurrentScreen = 1;
  return true;
}

}  // namespace talpa
