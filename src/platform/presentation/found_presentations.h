#pragma once
// What a folder holds that the player can play, for the chooser: found by
// names alone, nothing opened, so that a folder of large archives is quick.

#include <cstddef>
#include <string>
#include <vector>

namespace talpa {

struct FoundPresentation {
  enum class Kind { kList, kFolder, kArchive };
  Kind kind = Kind::kList;
  std::string name;  // the file's or folder's own name
  std::string path;  // absolute
};

// In the absolute folder `folder`: its screen lists (*.CFG), the folders in
// it that hold one (talpa.cfg or any *.CFG, any case), and the archives it
// holds by their extensions; hidden names left out. Lists first, then
// folders and archives, each by name ignoring case; at most `most`.
std::vector<FoundPresentation> FindPresentationsIn(const std::string& folder,
                                                   std::size_t most = 200);
// The installed demo (os::DemoFolders()'s first that holds a talpa.cfg); ""
// when there is none.
std::string InstalledDemo();

}  // namespace talpa
