#pragma once
// A folder that is full: a 64 KiB tmpfs filled to the last byte where the
// test may mount one, else a plain folder with runs of the binary limited to
// 512-byte files (SIGXFSZ ignored, so the write fails instead of killing).

#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {

class SmallPlace {
 public:
  SmallPlace();
  ~SmallPlace();
  SmallPlace(const SmallPlace&) = delete;
  SmallPlace& operator=(const SmallPlace&) = delete;

  const std::string& path() const { return path_; }
  bool mounted() const { return mounted_; }
  // Runs the binary in `cwd`, limited to small files when nothing is mounted.
  RunResult Run(const std::vector<std::string>& args, const std::string& cwd) const;
  // The names in the folder besides the filler.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace talpa::test
