// The archive reader on arbitrary bytes: the table of contents, DOS names
// over it, and extracting what it lists under a small cap, in turns at once
// and in the background.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/presentation/archive_extract.h"
#include "platform/presentation/archive_index.h"

namespace {

// Comes to 4,194,304 bytes, handed to the extractor as its cap.
constexpr uint64_t kFuzzCapBytes = 4u << 20;
constexpr std::size_t kEntriesRead = 16;

void Visit(talpa::ArchiveExtractor& x, const talpa::ArchiveIndex& index,
           talpa::ArchiveIndex::NodeId dir, std::size_t& budget) {
  for (const talpa::ArchiveIndex::NodeId id : index.Children(dir)) {
    if (budget == 0) return;
    if (index.IsDirectory(id)) {
      Visit(x, index, id, budget);
    } else if (const talpa::ArchiveEntry* e = index.EntryOf(id)) {
      --budget;
      if (budget % 2 == 0) {
        static_cast<void>(x.Extract(*e, index.PathOf(id)));
      } else if (const auto ahead = x.ExtractAhead(*e, index.PathOf(id)); ahead) {
        // Read as the viewer would while the copy goes on: it must end.
        if (ahead->growing) ahead->growing->WaitFor(UINT64_MAX);
      }
    }
    index.Lookup(id, "..\\" + index.Name(id));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talpa::ArchiveSource source{{},
                                    std::string_view(reinterpret_cast<const char*>(data), size)};
  const auto index = talpa::ArchiveIndex::Read(source);
  if (!index) return 0;
  for (const char* name : {"TALPA.CFG", "\\A\\B\\..\\..\\C", "D:X", "..", "a/./b//c"}) {
    index->Lookup(talpa::ArchiveIndex::kRoot, name);
  }
  talpa::ArchiveExtractor x(source, "fuzz", kFuzzCapBytes);
  std::size_t budget = kEntriesRead;
  Visit(x, *index, talpa::ArchiveIndex::kRoot, budget);
  return 0;
}
