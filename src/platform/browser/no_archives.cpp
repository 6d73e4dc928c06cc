// The page has no archive reader: talpa-web unpacks an archive's files into
// the page's data, so the player in the page only ever sees a folder.
#include "platform/presentation/archive_extract.h"
#include "platform/presentation/archive_index.h"

namespace talpa {

void ArchiveReaderCloser::operator()(archive*) const {}

std::optional<ArchiveIndex> ArchiveIndex::Read(const ArchiveSource&, std::string& error) {
  error = "a page reads no archives (talpa-web packs their files)";
  return std::nullopt;
}

ArchiveExtractor::ArchiveExtractor(ArchiveSource source, std::string label, uint64_t cap_bytes)
    : source_(std::move(source)), label_(std::move(label)), cap_bytes_(cap_bytes) {}

std::optional<std::string> ArchiveExtractor::Extract(const ArchiveEntry&, const std::string&) {
  return std::nullopt;
}

}  // namespace talpa
