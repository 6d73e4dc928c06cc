// The page has no archive reader: talpa-web unpacks an archive's files into
// the page's data, so the player in the page only ever sees a folder.
#include "platform/presentation/archive_extract.h"
#include "platform/presentation/archive_index.h"

namespace talpa {

void ArchiveReaderCloser::operator()(archive*) const {}

Result<ArchiveIndex> ArchiveIndex::Read(const ArchiveSource&) {
  return Fail("a page reads no archives (talpa-web packs their files)");
}

ArchiveExtractor::ArchiveExtractor(ArchiveSource source, std::string label, uint64_t cap_bytes)
    : source_(std::move(source)), label_(std::move(label)), cap_bytes_(cap_bytes) {}

Result<std::string> ArchiveExtractor::Extract(const ArchiveEntry&, const std::string&) {
  return Fail("a page reads no archives");
}

struct ArchiveExtractor::Background {};

ArchiveExtractor::~ArchiveExtractor() = default;

Result<FileToRead> ArchiveExtractor::ExtractAhead(const ArchiveEntry&, const std::string&) {
  return Fail("a page reads no archives");
}

uint64_t ArchiveExtractor::ExtractedBytes() {
  return extracted_bytes_;
}

}  // namespace talpa
