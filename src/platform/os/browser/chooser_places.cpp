// The page is always given its presentation: no chooser.
#include "platform/os/chooser_places.h"

namespace talpa::os {

bool OffersChooser() {
  return false;
}

std::vector<std::string> DemoFolders() {
  return {};
}

}  // namespace talpa::os
