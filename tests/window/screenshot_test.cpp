// Screenshots: where they go, their names, and the pixel aspect they carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/output/snapshot.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "support/test_session.h"

namespace talpa {
namespace {

uint32_t Be32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = v << 8 | static_cast<uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

VideoMemory EgaFrame() {
  VideoMemory v;
  v.graphics = true;
  v.width_px = 640;
  v.height_px = 350;
  v.pixels.assign(640u * 350u, 1);
  v.aspect = {35, 48};  // 640x350 shown 4:3
  return v;
}

TEST(Screenshot, CarriesThePixelAspectOrIsResampledSquare) {
  const std::string dir = test::MakeTempDir("shot");
  const VideoMemory v = EgaFrame();
  ASSERT_TRUE(WriteScreenshot(v, dir + "/a.png", 0));
  const std::string a = test::ReadFile(dir + "/a.png");
  const std::size_t phys = a.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  EXPECT_EQ(Be32(a, phys + 4), 48u);  // per unit across: narrow pixels, more of them
  EXPECT_EQ(Be32(a, phys + 8), 35u);
  EXPECT_EQ(Be32(a, 16), 640u);

  ASSERT_TRUE(WriteScreenshot(v, dir + "/b.png", 2));
  const std::string b = test::ReadFile(dir + "/b.png");
  EXPECT_EQ(b.find("pHYs"), std::string::npos);
  EXPECT_EQ(Be32(b, 16), 933u);  // 4:3 at twice the height
  EXPECT_EQ(Be32(b, 20), 700u);

  // The snapshot of --snapshot stays as it was: no pHYs.
  ASSERT_TRUE(WriteSnapshot(v, dir + "/c.png"));
  EXPECT_EQ(test::ReadFile(dir + "/c.png").find("pHYs"), std::string::npos);
}

TEST(Screenshot, FolderFromTheDesktopSettings) {
  const std::string dir = test::MakeTempDir("xdg");
  const char* old_home = std::getenv("HOME");
  const std::string home = old_home ? old_home : "";
  ::setenv("HOME", dir.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(ScreenshotFolder(), dir + "/Pictures/TALPA");
  std::filesystem::create_directories(dir + "/.config");
  test::WriteFile(dir + "/.config/user-dirs.dirs", "# x\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(ScreenshotFolder(), dir + "/Bilder/TALPA");
  ::setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
  EXPECT_EQ(ScreenshotFolder(), "/srv/pics/TALPA");
  ::unsetenv("XDG_PICTURES_DIR");
  ::setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(NextScreenshotPath(dir, "show"), dir + "/show-0001.png");
}

}  // namespace
}  // namespace talpa
