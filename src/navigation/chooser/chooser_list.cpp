// What the chooser lists, and how each entry is named.
#include <algorithm>
#include <set>

#include "navigation/chooser/chooser.h"
#include "platform/presentation/dos_case.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/found_presentations.h"
#include "platform/presentation/recent_list.h"
#include "sound/cp437.h"

namespace talpa {
namespace {

// Printable ASCII stands for itself. Anything else is searched for in the upper half, where index
// 0 is byte 0x80, so a match at index 2 gives 0x82.
int Cp437Of(uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp437UpperHalf.size(); ++i) {
    if (kCp437UpperHalf[i] == cp) return static_cast<int>(0x80 + i);
  }
  return '?';
}

// "/home/ann/shows" as "~/shows".
std::string Tilde(const std::string& path, const std::string& home) {
  // The character after the home path must be a slash or the end, or "/home/annex" would pass as
  // lying in "/home/ann". An empty home has to be ruled out because it is a prefix of every path
  // and would turn "/shows" into "~/shows".
  if (!home.empty() && home != "/" && path.starts_with(home) &&
      (path.size() == home.size() || path[home.size()] == '/')) {
    return "~" + path.substr(home.size());
  }
  return path;
}

// The parent of "/shows" is "/", and a name without a slash has the empty string for its parent.
std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A path that ends in a slash gives an empty name, which RecentEntry has to allow for.
std::string Base(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string KindOf(const FoundPresentation& f) {
  switch (f.kind) {
    case FoundPresentation::Kind::kList:
      return "screen list";
    case FoundPresentation::Kind::kFolder:
      return "folder";
    case FoundPresentation::Kind::kArchive:
      break;
  }
  const std::string upper = UpperCased(f.name);
  return upper.ends_with(".ISO") ? "CD image" : "archive";
}

}  // namespace

// Decodes by the lead byte, which tells how many bytes follow. The bytes C3 A9 have one extra:
// 0x03 shifted by six, joined with 0x29, gives 0xE9, which becomes the CP437 byte 0x82.
std::string ShownText(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    ++i;
    if (extra < 0) {
      out += '?';
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes.
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool whole = true;
    for (int k = 0; k < extra; ++k, ++i) {
      // The byte that breaks a sequence is not consumed, so it is decoded afresh: C3 41 comes out
      // as "?A".
      if (i >= utf8.size() || (static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i]) & 0x3F);
    }
    out += whole ? static_cast<char>(Cp437Of(cp)) : '?';
  }
  return out;
}

// With home "/home/ann", the path "/home/ann/shows/talpa.cfg" gives the name "shows" and the
// detail "~", while the path itself is kept whole for playing.
ChooserEntry RecentEntry(const std::string& path, const std::string& home) {
  // A folder's default list is the folder; a path into an archive keeps its
  // inside in its name.
  std::string shown = path;
  if (SameNameIgnoringCase(Base(shown), "talpa.cfg")) shown = Parent(shown);
  // "/talpa.cfg" is reduced to "/", whose base is empty, so the "/" itself becomes the name.
  const std::string name = Base(shown).empty() ? shown : Base(shown);
  return {ShownText(name), ShownText(Tilde(Parent(shown), home)), path};
}

ChooserList GatherChoices(const std::string& folder, const std::vector<std::string>& recent,
                          const std::string& demo, const std::string& home) {
  ChooserList list;
  list.folder = ShownText(Tilde(folder, home));
  // Holds the raw paths, not the shown texts, since different names can look alike once converted
  // to CP437.
  std::set<std::string> listed;
  ChooserSection here{"In " + list.folder, {}};
  for (const FoundPresentation& f : FindPresentationsIn(folder)) {
    here.entries.push_back({ShownText(f.name), KindOf(f), f.path});
    listed.insert(f.path);
  }
  ChooserSection recent_section{"Recent", {}};
  for (const std::string& path : recent) {
    // The demo has its own section.
    const bool is_demo = !demo.empty() && (path == demo || Parent(path) == demo);
    // The look at the disk comes last, so paths already ruled out do not cost one.
    if (is_demo || listed.contains(path) || !StillThere(path)) continue;
    recent_section.entries.push_back(RecentEntry(path, home));
    listed.insert(path);
  }
  ChooserSection demo_section{"Installed", {}};
  if (!demo.empty())
    demo_section.entries.push_back({"The TALPA demo", ShownText(Tilde(demo, home)), demo});
  for (ChooserSection* section : {&here, &recent_section, &demo_section}) {
    if (!section->entries.empty()) list.sections.push_back(std::move(*section));
  }
  return list;
}

}  // namespace talpa
