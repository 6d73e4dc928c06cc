/*
 * Gives tests a place where writing runs out of room. The constructor tries to mount a tiny tmpfs
 * and fills it; if the mount is refused, Run puts a file-size limit on the started binary instead.
 * The `mounted_` flag chooses between the two and tells the destructor whether to unmount.
 */
#include "support/small_place.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace talpa::test {

namespace {
constexpr const char* kFiller = "filler";
}

SmallPlace::SmallPlace() : path_(MakeTempDir("small")) {
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0;
  if (!mounted_) return;
  const int fd = ::open((path_ + "/" + kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  // Whole blocks first for speed, then single bytes to use up any remainder too small for a block.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

SmallPlace::~SmallPlace() {
  if (mounted_) ::umount(path_.c_str());
}

RunResult SmallPlace::Run(const std::vector<std::string>& args, const std::string& cwd) const {
  if (mounted_) return RunTalpa(args, cwd);
  // An ignored signal stays ignored across exec.
  std::signal(SIGXFSZ, SIG_IGN);
  // prlimit sets the limit and then executes the binary, so the test process itself stays
  // unlimited.
  std::vector<std::string> all = {"--fsize=512", TALPA_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand("/usr/bin/prlimit", all, cwd);
}

std::vector<std::string> SmallPlace::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    const std::string name = entry.path().lexically_relative(path_).string();
    if (name != kFiller) names.push_back(name);
  }
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace talpa::test
