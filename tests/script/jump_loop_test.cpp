// Screens that jump to each other forever without waiting still let a
// headless run end.
#include <gtest/gtest.h>

#include "support/test_session.h"

namespace talpa {
namespace {

TEST(JumpLoop, EndsWhenTheScriptedInputIsUsedUp) {
  const struct {
    const char* name;
    const char* a;
    const char* b;
  } cases[] = {
      {"a screen that jumps to itself", "O12\rRF0 0 100 100\rJ A\r", ""},
      {"two screens taking turns", "O12\rRF0 0 100 100\rJ B\r", "O10\rRF0 0 100 100\rJ A\r"},
      {"turns with pauses", "RF0 0 9 9\rD5\rJ B\r", "D5\rJ A\r"},
  };
  for (const auto& c : cases) {
    const std::string dir = test::MakeTempDir("jumploop");
    test::WriteFile(dir + "/A", c.a);
    test::WriteFile(dir + "/B", c.b);
    const auto r = test::RunTalpa({"--headless", "--linger", "200", "A"}, dir);
    EXPECT_EQ(r.exit_code, 0) << c.name;
    EXPECT_NE(r.out.find("TALPA"), std::string::npos) << c.name << ": ends through the exit";
  }
}

}  // namespace
}  // namespace talpa
