// A page writes no files of its own: snapshots are taken through the page's
// frame() hook instead, so <snap> in ?keys= is a delivered slot and nothing else.
#include "platform/platform.h"

namespace talpa {

bool WriteSnapshot(const VideoMemory&, const std::string&) {
  return false;
}

}  // namespace talpa
