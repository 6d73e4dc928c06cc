#pragma once
// Find's earlier block-by-block reading of a Live Text file (the reference of
// the differential tests).

#include <string_view>

namespace talpa::test {

bool ReferenceScanLiveTextFile(std::string_view file_name, std::string_view upper_phrase);

}  // namespace talpa::test
