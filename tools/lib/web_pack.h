#pragma once
// The data of a web page that plays a presentation: one file with an index
// and the small files (presentation.dat), the large files in parts of a fixed
// size that the page fetches when the player reads them, and for small
// presentations a script that embeds it all (a file:// page can only load
// scripts). Read by web/talpa-page.js.

#include <cstdint>
#include <string>
#include <vector>

namespace talpa::tools {

inline constexpr uint64_t kWebLargeFileBytes = 4ull << 20;    // from here a file goes to parts
inline constexpr uint64_t kWebPartBytes = 256ull << 10;       // one part
inline constexpr uint64_t kWebEmbedLimitBytes = 64ull << 20;  // the largest embedded copy
inline constexpr const char* kWebDataName = "presentation.dat";
inline constexpr const char* kWebEmbedName = "presentation.js";
inline constexpr const char* kWebPartDir = "presentation-parts";

struct WebPackFile {
  std::string name;    // in the pack: relative, '/' between folders, case kept
  std::string source;  // where to read it
};

struct WebPackResult {
  bool ok = false;
  std::string error;
  uint64_t head_bytes = 0;  // presentation.dat
  uint64_t tail_bytes = 0;  // all parts together
  uint64_t parts = 0;
  bool embedded = false;
};

// Writes presentation.dat, the parts and (small enough) presentation.js into
// `out_dir`, replacing earlier ones. Files are streamed: any size packs in
// little memory.
WebPackResult WriteWebPack(const std::vector<WebPackFile>& files, const std::string& out_dir);

// `text` as a JSON string literal; false when it is not valid UTF-8.
bool JsonString(const std::string& text, std::string& out);

}  // namespace talpa::tools
