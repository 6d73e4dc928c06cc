// Windows asks for a folder instead of the chooser (start_folder.cpp).
#include "platform/os/chooser_places.h"

namespace talpa::os {

bool OffersChooser() {
  return false;
}

std::vector<std::string> DemoFolders() {
  return {};
}

}  // namespace talpa::os
