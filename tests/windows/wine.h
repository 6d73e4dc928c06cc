#pragma once
// The fixture of the Wine tests: talpa.exe of TALPA_WINDOWS_BUILD run under a
// Wine prefix of its own, beside this build's talpa.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {

// The Windows build to test: set by `make test-windows`.
inline std::string WindowsBuild() {
  const char* dir = std::getenv("TALPA_WINDOWS_BUILD");
  return dir ? dir : "";
}

inline std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t sep = rest.find(':');
    const std::string candidate = std::string(rest.substr(0, sep)) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return "";
}

// The 16-bit samples of a WAV file; empty when it has no data chunk.
inline std::vector<int16_t> WavSamples(const std::string& wav) {
  std::vector<int16_t> samples;
  const auto le32 = [&](std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = v << 8 | static_cast<uint8_t>(wav[at + static_cast<std::size_t>(i)]);
    return v;
  };
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const uint32_t size = le32(at + 4);
    if (wav.compare(at, 4, "data") == 0) {
      const std::size_t end = std::min<std::size_t>(wav.size(), at + 8 + size);
      for (std::size_t i = at + 8; i + 1 < end; i += 2) {
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[i]) |
                                               static_cast<uint8_t>(wav[i + 1]) << 8));
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

// Empty when `got` is `expected` within one step a sample, shifted by at
// most 20 ms (960 samples at 48 kHz) either way; else what is wrong.
inline std::string WavMismatch(const std::string& expected, const std::string& got) {
  const std::vector<int16_t> a = WavSamples(expected), b = WavSamples(got);
  constexpr long kMaxShift = 960;
  if (a.empty()) return "no samples expected";
  const long la = static_cast<long>(a.size()), lb = static_cast<long>(b.size());
  if (lb < la - kMaxShift || lb > la + kMaxShift) {
    return std::to_string(lb) + " samples, not " + std::to_string(la);
  }
  long worst_seen = 0;
  for (long step = 0; step <= 2 * kMaxShift; ++step) {
    const long shift = step % 2 == 0 ? step / 2 : -(step + 1) / 2;  // 0, -1, 1, -2, ...
    long worst = 0;
    for (long i = std::max(0L, -shift); i < la && i + shift < lb && worst <= 1; ++i) {
      worst = std::max(worst, std::abs(long{a[static_cast<std::size_t>(i)]} -
                                       b[static_cast<std::size_t>(i + shift)]));
    }
    if (worst <= 1) return "";
    if (step == 0) worst_seen = worst;
  }
  return "differs by " + std::to_string(worst_seen) + " unshifted and at every shift up to 20 ms";
}

class Wine : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    build_ = WindowsBuild();
    wine_ = FindOnPath("wine");
    timeout_ = FindOnPath("timeout");
    if (build_.empty() || wine_.empty() || timeout_.empty() ||
        !std::filesystem::exists(build_ + "/talpa.exe"))
      return;
    // A prefix of our own in the build folder; the first start makes it.
    ::setenv("WINEPREFIX", (build_ + "/wineprefix").c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    // Wine reads the command line in the locale's encoding.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    ::unsetenv("DISPLAY");
    const std::string wineserver = FindOnPath("wineserver");
    if (!std::filesystem::exists(build_ + "/wineprefix/system.reg")) {
      RunCommand(timeout_, {"300", FindOnPath("wineboot"), "-i"});
    }
    // One server for every run, instead of a start-up for each.
    if (!wineserver.empty()) RunCommand(wineserver, {"-p", "60"});
    ready_ = true;
  }
  static void TearDownTestSuite() {
    if (const std::string wineserver = FindOnPath("wineserver"); ready_ && !wineserver.empty())
      RunCommand(wineserver, {"-k"});
  }
  void SetUp() override {
    if (build_.empty())
      GTEST_SKIP() << "no Windows build to test (make test-windows sets TALPA_WINDOWS_BUILD)";
    if (!ready_) GTEST_SKIP() << "wine or talpa.exe is missing in " << build_;
    dir_ = MakeTempDir("wine");
    // Archives resume from the state folders: the Linux runs' one of the
    // test's own, and Windows' one emptied, so that no test sees another's.
    ::setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    for (const std::string& f : WindowsResumeFiles()) std::filesystem::remove(f);
  }
  void TearDown() override {
    ::unsetenv("XDG_STATE_HOME");
    for (const std::string& folder : folders_on_c_) std::filesystem::remove_all(folder);
    if (dir_.empty()) return;
    std::filesystem::remove_all(dir_);
    for (const std::string& f : WindowsResumeFiles()) std::filesystem::remove(f);
  }
  // A fresh folder on C: of the prefix whose own name needs no short form:
  // Wine makes short names by hashing, and in a folder as full as /tmp two of
  // them collide, when its GetShortPathNameW gives up. Removed after the test.
  std::string FolderOnC() {
    std::string folder = build_ + "/wineprefix/drive_c/twXXXXXX";
    if (!::mkdtemp(folder.data())) return {};
    folders_on_c_.push_back(folder);
    return folder;
  }
  // The resume files in %LOCALAPPDATA%\TALPA of the prefix.
  static std::vector<std::string> WindowsResumeFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto e = std::filesystem::recursive_directory_iterator(
             build_ + "/wineprefix/drive_c/users", ec);
         !ec && e != std::filesystem::recursive_directory_iterator(); e.increment(ec)) {
      if (e->path().filename().string().starts_with("resume-") &&
          e->path().parent_path().filename() == "TALPA" &&
          e->path().parent_path().parent_path().filename() == "Local") {
        files.push_back(e->path().string());
      }
    }
    return files;
  }

  static RunResult RunExe(const std::string& exe, const std::vector<std::string>& args,
                          const std::string& cwd, const std::string& seconds = "120") {
    std::vector<std::string> all{seconds, wine_, exe};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(timeout_, all, cwd);
  }
  static RunResult RunWine(const std::vector<std::string>& args, const std::string& cwd) {
    return RunExe(build_ + "/talpa.exe", args, cwd);
  }
  // A copy of the demo presentation for one run.
  std::string DemoCopy(const std::string& name) {
    const std::string to = dir_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy(std::string(TALPA_SOURCE_DIR) + "/demo", to,
                          std::filesystem::copy_options::recursive);
    return to;
  }
  static std::string WithoutCr(std::string text) {
    std::string out;
    for (char c : text) {
      if (c != '\r') out += c;
    }
    return out;
  }

  static inline std::string build_, wine_, timeout_;
  static inline bool ready_ = false;
  std::string dir_;
  std::vector<std::string> folders_on_c_;
};

}  // namespace talpa::test
