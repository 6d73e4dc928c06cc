#include "platform/os/private_temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

namespace talpa {

namespace {

constexpr std::string_view kPrefix = "talpa-extract-";
constexpr std::size_t kRandomChars = 6;  // mkdtemp's XXXXXX
// A folder younger than this may belong to a run that has made it and not
// yet locked it.
constexpr time_t kAbandonedAfterS = 60;

// The names the extractor gives its files: the entry's ordinal, a dash, and
// a tame name.
bool IsStoredName(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits > 0 && digits < name.size() && name[digits] == '-';
}

// Removes the extracted files of a folder of ours; anything else stays, and
// so does the folder then.
void RemoveContents(int dir_fd) {
  const int listing = ::dup(dir_fd);
  if (listing < 0) return;
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (IsStoredName(name)) names.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : names) ::unlinkat(dir_fd, name.c_str(), 0);
}

bool LooksLikeOurs(std::string_view name) {
  return name.size() == kPrefix.size() + kRandomChars && name.substr(0, kPrefix.size()) == kPrefix;
}

}  // namespace

std::string TempParent() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp == '/' ? tmp : "/tmp";
}

std::string UserTempFolder() {
  const std::string path = TempParent() + "/talpa-" + std::to_string(::getuid());
  ::mkdir(path.c_str(), 0700);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  // Someone else's folder, or one others may write to, is not ours to use.
  const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
  ::close(fd);
  return ours ? path : std::string();
}

std::unique_ptr<PrivateTempDir> PrivateTempDir::Make() {
  // In a folder of the user's own, leftovers of killed runs are found without
  // reading through all of /tmp.
  const std::string own = UserTempFolder();
  return own.empty() ? MakeIn(TempParent(), false) : MakeIn(own, true);
}

std::unique_ptr<PrivateTempDir> PrivateTempDir::MakeIn(const std::string& parent, bool sweep) {
  std::string path = parent + "/" + std::string(kPrefix) + std::string(kRandomChars, 'X');
  if (!::mkdtemp(path.data())) return nullptr;  // mode 0700
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0) ::close(fd);
    ::rmdir(path.c_str());
    return nullptr;
  }
  return std::unique_ptr<PrivateTempDir>(new PrivateTempDir(std::move(path), fd, sweep));
}

os::File PrivateTempDir::NewFile(const std::string& name) const {
  // Made relative to the folder's descriptor: no path walk that a link
  // swapped in on the way could redirect.
  const int fd =
      ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  os::File file(::fdopen(fd, "wb"));
  if (!file) ::close(fd);
  return file;
}

void PrivateTempDir::RemoveNewFile(const std::string& name) const {
  ::unlinkat(fd_, name.c_str(), 0);
}

PrivateTempDir::~PrivateTempDir() {
  RemoveContents(fd_);
  ::rmdir(path_.c_str());
  ::close(fd_);
  // Those of killed runs go too; at the end, where no one waits for it.
  if (sweep_) RemoveAbandonedTempDirs(path_.substr(0, path_.find_last_of('/')));
}

void RemoveAbandonedTempDirs(const std::string& parent) {
  DIR* d = ::opendir(parent.c_str());
  if (!d) return;
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(d)) {
    if (LooksLikeOurs(e->d_name)) candidates.emplace_back(e->d_name);
  }
  ::closedir(d);
  const time_t now = std::time(nullptr);
  for (const std::string& name : candidates) {
    const std::string path = parent + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only a folder of this user, private, old enough and unlocked: its run
    // has ended.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
        now - st.st_mtime >= kAbandonedAfterS && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveContents(fd);
      ::rmdir(path.c_str());
    }
    ::close(fd);
  }
}

}  // namespace talpa
