#pragma once
// A folder of our own for the run's extracted files: made with mode 0700,
// locked while the run lives, removed with its contents when it ends. A run
// that was killed leaves its folder behind; the next run to end removes it,
// as the lock tells that its owner is gone.

#include <memory>
#include <string>

#include "platform/os/os.h"

namespace talpa {

class PrivateTempDir {
 public:
  // A fresh folder "talpa-extract-XXXXXX" in the user's own "talpa-UID" of
  // $TMPDIR (or /tmp; on Windows "talpa" in %TEMP%), or in $TMPDIR itself
  // when that one is not the user's alone; nothing when none can be made.
  static std::unique_ptr<PrivateTempDir> Make();
  // The same in `parent`; `sweep`: folders of ended runs there are removed
  // when this one is.
  static std::unique_ptr<PrivateTempDir> MakeIn(const std::string& parent, bool sweep = true);
  ~PrivateTempDir();
  PrivateTempDir(const PrivateTempDir&) = delete;
  PrivateTempDir& operator=(const PrivateTempDir&) = delete;

  const std::string& path() const { return path_; }
  // A new file `name` in it, open for writing and no one else's; nothing
  // when it cannot be made (the name is taken, say).
  os::File NewFile(const std::string& name) const;
  void RemoveNewFile(const std::string& name) const;

 private:
  PrivateTempDir(std::string path, int fd, bool sweep)
      : path_(std::move(path)), fd_(fd), sweep_(sweep) {}
  std::string path_;
  int fd_;
  bool sweep_;
};

// The folder that temporary files go to: $TMPDIR when it is set, else /tmp.
std::string TempParent();
// The user's own folder there ("talpa-UID", mode 0700, made when missing);
// "" when the name is taken by anything else.
std::string UserTempFolder();
// Removes the folders that runs which are no longer alive left in `parent`.
void RemoveAbandonedTempDirs(const std::string& parent);

}  // namespace talpa
