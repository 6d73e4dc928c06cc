#pragma once
// The table of contents of an archive, read once, and DOS name lookup over
// it. Entry names never become host paths: they only live in this tree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"

namespace talpa {

// Where an archive's bytes come from: a file, or memory (the fuzzer, tests).
struct ArchiveSource {
  std::string path;
  std::string_view memory;
};

struct ArchiveEntry {
  enum class Kind : uint8_t { kFile, kOther };
  uint32_t ordinal = 0;  // position in the archive's sequence of headers
  int64_t size = -1;     // as the archive declares it; -1 unknown
  Kind kind = Kind::kFile;
};

class ArchiveIndex {
 public:
  using NodeId = int32_t;
  static constexpr NodeId kRoot = 0;
  static constexpr NodeId kNone = -1;
  // A hostile archive may hold any number of entries (a compressed stream of
  // empty headers costs nothing to send); the headers past this many, of any
  // kind, are left out.
  static constexpr std::size_t kMaxEntries = 200000;

  // Reads every header once, or says why the source is no archive of a
  // format we read; a damaged archive keeps the entries read before the
  // damage.
  static Result<ArchiveIndex> Read(const ArchiveSource& source);

  // The node a DOS name leads to from the directory `from`: `\` or `/`
  // between names, case ignored (an exact match first, else the first in byte
  // order), `..` never above the root, a leading separator or drive letter
  // from the root. Links inside the archive are followed, at most 40 in all;
  // a link leading out of it, or past that many, leads nowhere.
  NodeId Lookup(NodeId from, std::string_view dos_name) const;

  bool IsDirectory(NodeId id) const;
  // The entry behind a file node, or nothing (a directory, a link leading
  // nowhere).
  const ArchiveEntry* EntryOf(NodeId id) const;
  NodeId Parent(NodeId id) const;
  const std::string& Name(NodeId id) const;
  // Components from the root joined by '/'; "" for the root.
  std::string PathOf(NodeId id) const;
  const std::vector<NodeId>& Children(NodeId id) const;
  std::size_t EntryCount() const { return entries_.size(); }
  // The archive holds more than kMaxEntries headers: the rest was left out.
  bool Cut() const { return cut_; }

 private:
  enum class NodeKind : uint8_t { kDirectory, kFile, kSymlink, kHardLink };
  struct Node {
    std::string name;
    std::string key;  // upper-cased name, the sort key
    NodeId parent = kNone;
    NodeKind kind = NodeKind::kDirectory;
    int32_t entry = -1;            // index into entries_ (kFile)
    std::string target;            // kSymlink: as stored; kHardLink: path from the root
    std::vector<NodeId> children;  // sorted by (key, name)
  };

  ArchiveIndex();
  void Add(std::string_view raw_path, NodeKind kind, const ArchiveEntry& entry,
           std::string_view target);
  NodeId ChildNamed(NodeId dir, std::string_view name) const;
  NodeId ExactChild(NodeId dir, std::string_view name) const;
  NodeId AddChild(NodeId dir, std::string_view name, NodeKind kind);
  void Finish();
  NodeId Follow(NodeId id, int& links_followed) const;
  NodeId Walk(NodeId from, std::string_view path, bool dos_rules, int& links_followed) const;

  std::vector<Node> nodes_;
  std::vector<ArchiveEntry> entries_;
  // While reading: (folder, exact name) to node, so that a large folder
  // builds in linear time.
  std::unordered_map<std::string, NodeId> building_;
  bool cut_ = false;
};

// Splits an archive's stored name into its components; nothing when a
// component is "..", so that such an entry is left out. `\` separates too, a
// leading separator is dropped, and "." and empty components vanish.
std::optional<std::vector<std::string_view>> ArchiveNameParts(std::string_view raw);

}  // namespace talpa
