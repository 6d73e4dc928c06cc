// The export page is titled by the presentation, not by its list file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_session.h"

namespace talpa::test {
namespace {

TEST(ExportTitle, NamedByThePresentation) {
  // The folder's own name, blank included, is the title when no list is named.
  const std::string dir = MakeTempDir("exporttitle") + "/Sales Tour";
  std::filesystem::create_directories(dir);
  WriteFile(dir + "/ONE.SCR", "O0\r");
  WriteFile(dir + "/talpa.cfg", "ONE.SCR\r\n");
  WriteFile(dir + "/spring.cfg", "ONE.SCR\r\n");
  // With a list named, the title is its name without .cfg: spring, not Sales Tour.
  const struct {
    std::vector<std::string> params;
    std::string title;
  } cases[] = {{{}, "Sales Tour"}, {{"spring.cfg"}, "spring"}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--export", dir + "/out"};
    args.insert(args.end(), c.params.begin(), c.params.end());
    const RunResult r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string page = ReadFile(dir + "/out/index.html");
    EXPECT_NE(page.find("<title>" + c.title + "</title>"), std::string::npos) << c.title;
    // Both cases export to the same folder, so it is removed; otherwise the second could read the
    // page left by the first.
    std::filesystem::remove_all(dir + "/out");
  }
}

}  // namespace
}  // namespace talpa::test
