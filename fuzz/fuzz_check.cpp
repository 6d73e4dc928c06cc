// --check over a whole presentation made of the input: the screen list, the
// screens it reaches, an include, a Live Text file and the goto screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_presentation.h"
#include "platform/presentation/presentation_root.h"
#include "program/check_mode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  talpa::fuzz::EnterScratchFolder("check");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  talpa::fuzz::WritePresentation(data, size);
  std::ostringstream out;
  const auto root = talpa::CurrentFolderRoot();
  const int findings = talpa::CheckParameter("talpa.cfg", out, {.root = *root});
  // Every finding is reported, and nothing is reported that is not counted;
  // hints (the programs a presentation starts, and the like) are not findings.
  bool reported = false;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    reported |= line.find(": hint: ") == std::string::npos;
  }
  if (findings < 0 || (findings == 0) == reported) std::abort();
  return 0;
}
