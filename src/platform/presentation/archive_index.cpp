/*
 * Holds an archive's names as a tree of nodes in one vector, linked by index, and answers
 * DOS-style lookups in it. Add builds the tree entry by entry, finding existing names through the
 * `building_` map; Finish then drops that map and sorts each folder's children, and the lookups
 * depend on that order. Lookup hands a name to Walk, which goes component by component through
 * ChildNamed and passes what it finds to Follow; Follow resolves links by calling Walk again, with
 * one link counter shared by the whole recursion.
 */
#include "platform/presentation/archive_index.h"

#include <algorithm>
#include <tuple>

#include "platform/presentation/dos_case.h"

namespace talpa {

namespace {

// Links one lookup may follow in all, as a kernel counts them for one path:
// a loop, or links whose targets name links again and fan out (ten names of
// a link in each target, fifteen deep, are 10^15 steps), end here, and the
// name is not found.
constexpr int kMaxLinksPerLookup = 40;

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

std::vector<std::string_view> SplitParts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    std::size_t j = i;
    while (j < path.size() && !IsSeparator(path[j])) ++j;
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j;
  }
  return parts;
}

bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The separator keeps folder number and name apart: folder 1 with `2x` gives `1/2x`, folder 12
// with `x` gives `12/x`.
std::string BuildKey(int32_t dir, std::string_view name) {
  std::string key = std::to_string(dir);
  key += '/';
  key += name;
  return key;
}

}  // namespace

std::optional<std::vector<std::string_view>> ArchiveNameParts(std::string_view raw) {
  std::vector<std::string_view> parts;
  for (const std::string_view part : SplitParts(raw)) {
    if (part == "..") return std::nullopt;
    if (part != ".") parts.push_back(part);
  }
  return parts;
}

ArchiveIndex::ArchiveIndex() {
  nodes_.push_back(Node{});
}

ArchiveIndex::NodeId ArchiveIndex::ChildNamed(NodeId dir, std::string_view name) const {
  const std::string key = UpperCased(name);
  const auto& children = nodes_[static_cast<std::size_t>(dir)].children;
  auto it = std::lower_bound(children.begin(), children.end(), key,
                             [this](NodeId c, const std::string& k) {
                               return nodes_[static_cast<std::size_t>(c)].key < k;
                             });
  NodeId first = kNone;
  // Equal keys lie together in byte order of their names, so the first one is the answer unless a
  // later one matches exactly: with README and ReadMe stored, `readme` gives README and `ReadMe`
  // gives itself.
  for (; it != children.end() && nodes_[static_cast<std::size_t>(*it)].key == key; ++it) {
    if (nodes_[static_cast<std::size_t>(*it)].name == name) return *it;
    if (first == kNone) first = *it;
  }
  return first;
}

ArchiveIndex::NodeId ArchiveIndex::AddChild(NodeId dir, std::string_view name, NodeKind kind) {
  const auto id = static_cast<NodeId>(nodes_.size());
  Node node;
  node.name = std::string(name);
  node.key = UpperCased(name);
  node.parent = dir;
  node.kind = kind;
  // May move every node: a Node reference taken before this call is dead after it, so the parent
  // is reached by its index again.
  nodes_.push_back(std::move(node));
  nodes_[static_cast<std::size_t>(dir)].children.push_back(id);
  building_.emplace(BuildKey(dir, name), id);
  return id;
}

ArchiveIndex::NodeId ArchiveIndex::ExactChild(NodeId dir, std::string_view name) const {
  const auto it = building_.find(BuildKey(dir, name));
  return it == building_.end() ? kNone : it->second;
}

// Call after the last Add: with the map gone, ExactChild would miss names already stored and Add
// would store them twice. Only the child lists are reordered; a node's id stays its place in
// `nodes_`.
void ArchiveIndex::Finish() {
  building_.clear();
  const auto less = [this](NodeId a, NodeId b) {
    const Node& x = nodes_[static_cast<std::size_t>(a)];
    const Node& y = nodes_[static_cast<std::size_t>(b)];
    return std::tie(x.key, x.name) < std::tie(y.key, y.name);
  };
  for (Node& n : nodes_) std::sort(n.children.begin(), n.children.end(), less);
}

void ArchiveIndex::Add(std::string_view raw_path, NodeKind kind, const ArchiveEntry& entry,
                       std::string_view target) {
  const auto parts = ArchiveNameParts(raw_path);
  if (!parts || parts->empty()) return;
  NodeId dir = kRoot;
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
    const std::string_view part = (*parts)[i];
    // Only an exactly named directory is shared: names differing in case are
    // separate entries, as on the disk the archive was made from.
    NodeId child = ExactChild(dir, part);
    if (child == kNone) {
      child = AddChild(dir, part, NodeKind::kDirectory);
    } else if (nodes_[static_cast<std::size_t>(child)].kind != NodeKind::kDirectory) {
      // A name stored as a file and then used as a folder becomes the folder.
      Node& n = nodes_[static_cast<std::size_t>(child)];
      n.kind = NodeKind::kDirectory;
      n.entry = -1;
      n.target.clear();
    }
    dir = child;
  }
  const std::string_view last = parts->back();
  NodeId id = ExactChild(dir, last);
  if (id == kNone) {
    id = AddChild(dir, last, kind);
  } else if (kind == NodeKind::kDirectory) {
    return;  // a folder named again, or after its contents
  } else if (!nodes_[static_cast<std::size_t>(id)].children.empty()) {
    return;  // a folder with contents stays one
  }
  Node& node = nodes_[static_cast<std::size_t>(id)];
  node.kind = kind;  // a later entry of the same name replaces the earlier one
  node.entry = -1;
  node.target = std::string(target);
  if (kind == NodeKind::kFile) {
    node.entry = static_cast<int32_t>(entries_.size());
    entries_.push_back(entry);
  }
}

// Resolves a chain of links to a node that is no link. The counter is the caller's, so links met
// inside a target's path count with the others, and this bounds the recursion between Follow and
// Walk.
ArchiveIndex::NodeId ArchiveIndex::Follow(NodeId id, int& links_followed) const {
  while (id != kNone) {
    const Node& n = nodes_[static_cast<std::size_t>(id)];
    if (n.kind != NodeKind::kSymlink && n.kind != NodeKind::kHardLink) return id;
    if (++links_followed > kMaxLinksPerLookup) return kNone;
    if (n.kind == NodeKind::kHardLink) {
      id = Walk(kRoot, n.target, false, links_followed);
    } else {
      // A symbolic link means its target relative to its own folder; one
      // that is absolute or climbs out of the archive leads nowhere.
      if (n.target.empty() || IsSeparator(n.target.front())) return kNone;
      id = Walk(n.parent, n.target, false, links_followed);
    }
  }
  return kNone;
}

// `dos_rules` decides what `..` does at the root: for a name asked for it stays there, so
// `A\..\..\B` finds B; for a link's target the walk fails.
ArchiveIndex::NodeId ArchiveIndex::Walk(NodeId from, std::string_view path, bool dos_rules,
                                        int& links_followed) const {
  NodeId at = from;
  for (const std::string_view part : SplitParts(path)) {
    if (part == ".") continue;
    if (part == "..") {
      const NodeId up = nodes_[static_cast<std::size_t>(at)].parent;
      if (up == kNone && !dos_rules) return kNone;
      if (up != kNone) at = up;
      continue;
    }
    if (nodes_[static_cast<std::size_t>(at)].kind != NodeKind::kDirectory) return kNone;
    // Links are resolved at each step, so a `..` after a link goes up from the link's target, not
    // from the folder that holds the link.
    at = Follow(ChildNamed(at, part), links_followed);
    if (at == kNone) return kNone;
  }
  return at;
}

ArchiveIndex::NodeId ArchiveIndex::Lookup(NodeId from, std::string_view dos_name) const {
  if (from < 0 || static_cast<std::size_t>(from) >= nodes_.size() || dos_name.empty()) return kNone;
  // Only the letter and colon go: `C:\A` starts at the root because of its separator, `C:A` still
  // starts at `from`, and `C:` alone finds nothing.
  if (HasDriveLetter(dos_name)) {
    dos_name.remove_prefix(2);
    if (dos_name.empty()) return kNone;
  }
  if (IsSeparator(dos_name.front())) from = kRoot;
  int links_followed = 0;
  return Walk(from, dos_name, true, links_followed);
}

bool ArchiveIndex::IsDirectory(NodeId id) const {
  return id >= 0 && static_cast<std::size_t>(id) < nodes_.size() &&
         nodes_[static_cast<std::size_t>(id)].kind == NodeKind::kDirectory;
}

const ArchiveEntry* ArchiveIndex::EntryOf(NodeId id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size()) return nullptr;
  const Node& n = nodes_[static_cast<std::size_t>(id)];
  if (n.kind != NodeKind::kFile || n.entry < 0) return nullptr;
  return &entries_[static_cast<std::size_t>(n.entry)];
}

// Unlike IsDirectory and EntryOf, this and the accessors Name and Children check no range, so `id`
// must be a real node; the root's parent is kNone.
ArchiveIndex::NodeId ArchiveIndex::Parent(NodeId id) const {
  return nodes_[static_cast<std::size_t>(id)].parent;
}

const std::string& ArchiveIndex::Name(NodeId id) const {
  return nodes_[static_cast<std::size_t>(id)].name;
}

// Climbs to the root gathering names, then joins them backwards. The names are as stored, whatever
// case the lookup used; kNone gives "" like the root, as neither is above kRoot.
std::string ArchiveIndex::PathOf(NodeId id) const {
  std::vector<const std::string*> names;
  for (NodeId at = id; at > kRoot; at = Parent(at)) names.push_back(&Name(at));
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

const std::vector<ArchiveIndex::NodeId>& ArchiveIndex::Children(NodeId id) const {
  return nodes_[static_cast<std::size_t>(id)].children;
}

}  // namespace talpa
