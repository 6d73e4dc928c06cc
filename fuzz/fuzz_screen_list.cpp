// The screen-list reader and the resume-number conversion on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "navigation/resume.h"
#include "navigation/screen_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  talpa::ScreenTable list;
  const int count = talpa::ParseScreenList(bytes, list);
  // Checked before the loop, since count bounds the indexing of list; zero is accepted.
  if (count < 0 || count > talpa::kMaxScreens) std::abort();
  // Entries are numbered from 1, so list[count] is the last one and slot 0 is not examined.
  for (int i = 1; i <= count; ++i) {
    if (list[i].empty() || list[i].size() > 12) std::abort();
  }
  (void)talpa::ConvertNumberText(bytes.substr(0, 100));
  return 0;
}
