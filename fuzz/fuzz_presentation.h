#pragma once
// Shared set-up of the whole-presentation fuzz targets: the input, cut at NUL
// bytes, becomes the files of a small presentation in a private folder (the
// screen list first, then screens and the other files a screen may name), so
// that the fuzzer mutates every file of it and the names that tie them.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace talpa::fuzz {

// The files a part becomes, in order; further parts go to the last one.
inline constexpr std::array<const char*, 8> kPresentationFiles = {
    "talpa.cfg", "A.SCR", "B.SCR", "C.SCR", "D.INC", "E.TXT", "goto", "KEYS"};

// Makes a private folder and works in it for the rest of the process.
inline void EnterScratchFolder(const char* tag) {
  std::string dir = std::string("/tmp/talpa-fuzz-") + tag + "-XXXXXX";
  if (!::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) std::abort();
}

// Writes the parts of `data` as the presentation's files (a missing part
// removes its file, so one input never sees the last one's files). Returns
// the parts, the last of which (KEYS) the caller may use as scripted input.
inline std::vector<std::string_view> WritePresentation(const uint8_t* data, std::size_t size) {
  std::vector<std::string_view> parts;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (parts.size() + 1 < kPresentationFiles.size()) {
    const std::size_t nul = all.find('\0', start);
    if (nul == std::string_view::npos) break;
    parts.push_back(all.substr(start, nul - start));
    start = nul + 1;
  }
  parts.push_back(all.substr(start));
  for (std::size_t i = 0; i < kPresentationFiles.size(); ++i) {
    const char* name = kPresentationFiles[i];
    if (i >= parts.size()) {
      std::remove(name);
      continue;
    }
    std::FILE* f = std::fopen(name, "wb");
    if (!f) continue;
    if (!parts[i].empty()) std::fwrite(parts[i].data(), 1, parts[i].size(), f);
    std::fclose(f);
  }
  return parts;
}

}  // namespace talpa::fuzz
