#include "platform/presentation/folder_index.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/os/os.h"

namespace talpa {

namespace {

// Two names fold alike exactly when SameNameIgnoringCase (dos_path.h) says
// they are the same name: byte for byte through the same tolower.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A change stamps the folder with the system's clock, in steps of its file
// system: one made in the step of the last stamp, after the listing, would
// leave the stamp as it was. A stamp older than a step shows every change; a
// younger one is listed again at each question. Times in whole seconds come
// from file systems that keep no finer ones (FAT steps by 2 s); the others
// step with the kernel's clock, a few ms.
bool Settled(const os::FolderStamp& stamp) {
  constexpr int64_t kNsPerSecond = 1'000'000'000;
  const int64_t step_ns =
      stamp.modified_ns % kNsPerSecond == 0 ? 3 * kNsPerSecond : kNsPerSecond / 20;
  const int64_t now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  return now_ns - std::max(stamp.modified_ns, stamp.changed_ns) >= step_ns;
}

}  // namespace

std::optional<std::string> FolderIndex::Find(const std::string& dir, std::string_view name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const std::optional<os::FolderStamp> stamp = os::StampOfFolder(dir);
  Folder& folder = folders_[dir];
  if (!folder.settled || !stamp || folder.stamp != *stamp) {
    folder = Folder{};
    if (const auto entries = os::ListDirectory(dir)) {
      auto& names = folder.names.emplace();
      for (const std::string& entry : *entries) {
        // Several entries may differ only in case: the first in byte order
        // wins, whatever the directory's own order.
        auto [at, fresh] = names.try_emplace(Folded(entry), entry);
        if (!fresh && entry < at->second) at->second = entry;
      }
    }
    if (stamp) {
      folder.stamp = *stamp;
      folder.settled = Settled(*stamp);
    }
  }
  if (!folder.names) return std::nullopt;
  const auto found = folder.names->find(Folded(name));
  if (found == folder.names->end()) return std::nullopt;
  return found->second;
}

void FolderIndex::Refresh() {
  const std::lock_guard<std::mutex> lock(mutex_);
  folders_.clear();
}

}  // namespace talpa
