#pragma once
// From the first parameter to the presentation's root: a list or screen in
// another folder, a folder, an archive, or a path through an archive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {

struct PresentationChoice {
  std::unique_ptr<PresentationRoot> root;  // never null
  // The host folder the run makes its current directory ("" keeps it).
  std::string folder;
  // The first parameter as the system then sees it: the list or screen named
  // inside the root; nothing when there was none.
  std::optional<std::string> first;
};

// `first` as typed (nothing: no parameter); `start_dir` is the absolute
// current directory the user started in. When the first parameter leads
// nowhere, one line for stderr (exit status 2).
Result<PresentationChoice> ChoosePresentation(std::optional<std::string_view> first,
                                              const std::string& start_dir,
                                              uint64_t cap_bytes = kDefaultExtractCapBytes);

// A name that the system takes for a screen list (".CFG" from its second
// character on, any case).
bool IsListName(std::string_view name);
// A file name whose extension says it is an archive.
bool HasArchiveExtension(std::string_view name);
// `path` as the user meant it from `start_dir` ("" and absolute paths as they are).
std::string FromStartDir(const std::string& start_dir, const std::string& path);

}  // namespace talpa
