#pragma once
// From the first parameter to the presentation's root: a list or screen in
// another folder, a folder, an archive, or a path through an archive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/presentation/presentation_root.h"

namespace talpa {

struct PresentationChoice {
  std::unique_ptr<PresentationRoot> root;
  // The host folder the run makes its current directory ("" keeps it).
  std::string folder;
  // The first parameter as the system then sees it: the list or screen named
  // inside the root; nothing when there was none.
  std::optional<std::string> first;
  // One line for stderr when the first parameter leads nowhere (exit status 2).
  std::string error;
};

// `first` as typed (nothing: no parameter); `start_dir` is the absolute
// current directory the user started in.
PresentationChoice ChoosePresentation(std::optional<std::string_view> first,
                                      const std::string& start_dir,
                                      uint64_t cap_bytes = kDefaultExtractCapBytes);

// A name that the system takes for a screen list (".CFG" from its second
// character on, any case).
bool IsListName(std::string_view name);
// A file name whose extension says it is an archive.
bool HasArchiveExtension(std::string_view name);
// `path` as the user meant it from `start_dir` ("" and absolute paths as they are).
std::string FromStartDir(const std::string& start_dir, const std::string& path);
// The current directory, absolute; "" and the reason in `error` when it
// cannot be found.
std::string CurrentDirectory(std::string& error);
// Makes `folder` the current directory; false and the reason in `error`.
bool EnterFolder(const std::string& folder, std::string& error);

}  // namespace talpa
