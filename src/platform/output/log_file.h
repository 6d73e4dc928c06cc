#pragma once
// A line-oriented log the options ask for (--sound-log, --exec-log).

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/os.h"

namespace talpa {

class LogFile {
 public:
  // Creates or truncates `path`; an empty path logs nothing.
  bool Open(const std::string& path) {
    file_ = path.empty() ? os::File() : os::OpenFile(path, "wb");
    return path.empty() || file_ != nullptr;
  }
  bool IsOpen() const { return file_ != nullptr; }
  // Writes one line and flushes it, so the log is complete whenever the run ends.
  void Line(std::string_view text) {
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
  }

 private:
  os::File file_;
};

}  // namespace talpa
