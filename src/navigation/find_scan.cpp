// The Live Text files of Find: mapped and searched where their bytes lie, or
// read in large pieces straight into the search's buffer, searched as they
// arrive.
#include <algorithm>
#include <vector>

#include "base/stop_request.h"
#include "navigation/find.h"
#include "navigation/find_scan_ahead.h"
#include "navigation/line_phrase_search.h"
#include "platform/os/bulk_file.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "script/language.h"

namespace talpa {

namespace {

// The mapped bytes searched between two questions to the caller (and two
// looks at the file's size).
constexpr std::size_t kMappedPiece = 256 * 1024;

}  // namespace

FeedEnd FeedSearch(BulkFile& file, const MappedFile* map, uint64_t at, LinePhraseSearch& search,
                   const std::function<bool(uint64_t at)>& go_on) {
  bool mapped = map && !map->empty();
  bool follows = false;
  while (!search.PartDone()) {
    if (!go_on(at)) return FeedEnd::kGivenUp;
    if (mapped && at < map->size()) {
      const auto n = static_cast<std::size_t>(std::min<uint64_t>(kMappedPiece, map->size() - at));
      // A file cut since it was opened is read from here on: its mapping's
      // pages past the end are not to be touched.
      if (!file.StillHolds(at + n)) {
        mapped = false;
        continue;
      }
      if (search.SearchedAt(map->data() + at, n, follows)) return FeedEnd::kFound;
      follows = true;
      at += n;
      continue;
    }
    // Past the mapping (the file grew), or nothing mapped.
    const std::span<uint8_t> space = search.Space();
    const std::size_t n = file.ReadAt(space.data(), search.Wanted(), at);
    if (n == 0) return FeedEnd::kEnded;
    at += n;
    if (search.Searched(n)) return FeedEnd::kFound;
    follows = false;
  }
  return FeedEnd::kEnded;
}

bool ScanLiveTextFile(const std::string& path, LinePhraseSearch& search) {
  if (!search.Possible()) return false;
  BulkFile file;
  if (!file.OpenPath(path)) return false;
  const MappedFile map = file.Map();
  search.Restart();
  // A file of GBs: the run may be ending.
  return FeedSearch(file, &map, 0, search, [](uint64_t) { return !StopRequested(); }) ==
         FeedEnd::kFound;
}

bool ScanLiveTextFile(const std::string& path, std::string_view upper_phrase) {
  LinePhraseSearch search(upper_phrase);
  return ScanLiveTextFile(path, search);
}

}  // namespace talpa

namespace talpa {

namespace {

// Scripts longer than this are guessed at from their start only.
constexpr std::size_t kGuessBytes = 1 << 20;
constexpr std::size_t kCommandChars = 100;

}  // namespace

std::vector<std::string> GuessLiveTextFiles(const std::string& script_path) {
  std::vector<std::string> names;
  BulkFile file;
  if (!file.OpenPath(script_path)) return names;
  // Scripts are small: read a little at a time rather than clear a large
  // buffer for each.
  std::vector<uint8_t> bytes;
  for (std::size_t piece = 16 * 1024; bytes.size() < kGuessBytes; piece *= 2) {
    const std::size_t had = bytes.size();
    bytes.resize(std::min(had + piece, kGuessBytes));
    const std::size_t got = file.Read(bytes.data() + had, bytes.size() - had);
    bytes.resize(had + got);
    if (got < piece) break;
  }
  // Lines as the script reader splits them (script/language.h), a command
  // line holding 100 characters.
  std::size_t pos = 0;
  LineSplitter splitter;
  auto next_line = [&](std::string& line) {
    line.clear();
    if (pos >= bytes.size()) return false;
    while (pos < bytes.size()) {
      const uint8_t c = bytes[pos];
      const LineByte kind = splitter.Take(c);
      ++pos;
      if (kind == LineByte::kEnd) break;
      if (kind == LineByte::kPart && line.size() < kCommandChars)
        line.push_back(static_cast<char>(c));
    }
    return true;
  };
  std::string line;
  while (next_line(line)) {
    if (line.compare(0, 2, "tv") != 0) continue;
    // The name follows the first blank of the next line, which is searched as
    // an ordinary line.
    if (!next_line(line)) break;
    const std::size_t blank = line.find(' ');
    names.push_back(blank == std::string::npos ? std::string() : line.substr(blank + 1));
  }
  return names;
}

bool ScanLiveTextFile(Platform& p, std::string_view file_name, std::string_view upper_phrase) {
  // Through the presentation's root: an archive's entry is extracted first.
  const auto path = PathToRead(p, file_name);
  return path && ScanLiveTextFile(*path, upper_phrase);
}

}  // namespace talpa
