#include "program/presentation_name.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/presentation/presentation_root.h"

namespace talpa {

std::string PresentationName(const Options& options, const PresentationRoot& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder or an archive given as FIRST names the presentation.
  // A folder's default list names the folder, wherever it was typed from.
  auto is_default_list = [](const fs::path& p) {
    std::string upper = p.filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "TALPA.CFG";
  };
  if (!options.first_as_typed.empty()) {
    // Typed where the user started: the run stands in the presentation's folder by now.
    const fs::path base =
        options.start_dir.empty() ? fs::current_path(ec) : fs::path(options.start_dir);
    fs::path typed = (base / options.first_as_typed).lexically_normal();
    if (!typed.has_filename()) typed = typed.parent_path();  // a trailing "/"
    std::string name = is_default_list(typed)        ? typed.parent_path().filename().string()
                       : fs::is_directory(typed, ec) ? typed.filename().string()
                                                     : typed.stem().string();
    if (!name.empty()) return name;
  }
  const std::string first = options.params.empty() ? "talpa.cfg" : options.params[0];
  // Inside an archive there is no host path to go by.
  const fs::path path = root.HostPath(first).value_or(std::string());
  std::string upper = path.filename().string();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string name;
  if (!path.empty() && (is_default_list(path) || fs::is_directory(path, ec))) {
    const fs::path folder = is_default_list(path) ? path.parent_path() : path;
    name = folder.filename().string();
    if (name.empty()) name = folder.parent_path().filename().string();  // a trailing "/"
  } else if (upper.find(".CFG") != std::string::npos) {
    name = path.stem().string();
  } else {
    name = path.filename().string();
  }
  return name.empty() ? "TALPA" : name;
}

}  // namespace talpa
