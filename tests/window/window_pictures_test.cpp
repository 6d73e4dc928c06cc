// What the window makes of the frame's pixels: the sharp filter keeps a
// one-pixel line one or two device pixels wide at 1.5 times, and Ctrl+F5
// saves a screenshot into the pictures folder, named by the presentation and
// numbered, with the mode's pixel aspect in its pHYs chunk, telling the window.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

class WindowPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    dir_ = MakeTempDir("pictures");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// Lines one kit pixel wide, white on black, at every phase of 1.5 times:
// across at x = 200, 207, ... and down at y = 150, 157, ...
constexpr int kLines = 8;
std::string LinesScreen() {
  std::string s = "mode6\rO0\rRF0 0 639 479\rO15\r";
  for (int k = 0; k < kLines; ++k) {
    const std::string x = std::to_string(200 + 7 * k), y = std::to_string(150 + 7 * k);
    s += "L" + x + " 0 " + x + " 479\rL0 " + y + " 639 " + y + "\r";
  }
  return s;
}

struct LineWidths {
  std::vector<int> starts;  // where each line begins
  std::vector<int> widths;  // device pixels lit at all, line by line
  std::vector<int> peaks;   // the brightest of them
};

// Measured along one screen row (x) or column (!x) across the lines.
LineWidths Measure(const RgbImage& img, bool across, int at) {
  LineWidths m;
  const int n = across ? img.width : img.height;
  int run = 0, peak = 0;
  for (int i = 0; i <= n; ++i) {
    const int v = i == n ? 0 : PixelAt(img, across ? i : at, across ? at : i)[0];
    if (v > 16) {
      ++run;
      peak = std::max(peak, v);
    } else if (run > 0) {
      m.starts.push_back(i - run);
      m.widths.push_back(run);
      m.peaks.push_back(peak);
      run = peak = 0;
    }
  }
  return m;
}

TEST_F(WindowPictures, OnePixelLineStaysOneOrTwoDevicePixelsAtOneAndAHalf) {
  WriteFile(dir_ + "/LINES.SCR", LinesScreen());
  const struct {
    const char* filter;
    bool sharp;  // else the plain linear filter, which the measure must catch
  } cases[] = {{"sharp", true}, {"nearest", true}, {"linear", false}};
  for (const auto& c : cases) {
    Desk desk(1280, 800, false);
    ASSERT_TRUE(desk.ok());
    WindowRun run(desk.x(), {"--filter", c.filter, "LINES.SCR"}, dir_);
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << c.filter << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    // 640x480 shown at 960x720: 1.5 times both ways.
    const Rect at{0, 0, 960, 720};
    desk.xc().MoveResize(w, at);
    ASSERT_TRUE(WaitUntil([&] { return desk.xc().Geometry(w) == at; }, kAppearMs))
        << c.filter << ": " << Show(desk.xc().Geometry(w));
    LineWidths across, down;
    const bool measured = WaitForScreen(
        desk.x(), dir_,
        [&](const RgbImage& s) {
          if (s.rgb.empty()) return false;
          across = Measure(s, true, 60);  // kit row 40: no line across there
          down = Measure(s, false, 90);   // kit column 60
          // The first lines where 1.5 times puts them: the frame is shown
          // at the new size.
          return across.widths.size() == kLines && down.widths.size() == kLines &&
                 std::abs(across.starts[0] - 300) <= 1 && std::abs(down.starts[0] - 225) <= 1;
        },
        kAppearMs);
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << c.filter << ": " << run.err();
    ASSERT_TRUE(measured) << c.filter << ": the lines never showed at 960x720";
    for (const LineWidths* m : {&across, &down}) {
      for (std::size_t i = 0; i < kLines; ++i) {
        if (c.sharp) {
          EXPECT_GE(m->widths[i], 1) << c.filter << " line " << i;
          EXPECT_LE(m->widths[i], 2) << c.filter << " line " << i << (m == &down ? " across" : "");
          EXPECT_GE(m->peaks[i], 240) << c.filter << " line " << i << ": a full-strength core";
        }
      }
    }
    if (!c.sharp) {
      EXPECT_EQ(*std::max_element(across.widths.begin(), across.widths.end()), 3)
          << "plain linear smears a line over three pixels: the measure sees it";
    }
  }
}

uint32_t Be32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = v << 8 | static_cast<uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST_F(WindowPictures, ScreenshotGoesToThePicturesFolderAsTheWindowShowsIt) {
  const std::string show = dir_ + "/Spring Show";
  std::filesystem::create_directories(show);
  WriteFile(show + "/ONE.SCR", "O2\rRF0 0 639 349\r");
  WriteFile(show + "/talpa.cfg", "ONE.SCR\r\n");
  const std::string pictures = dir_ + "/pictures";  // not there yet: made
  const std::string shots = pictures + "/TALPA";
  WriteFile(dir_ + "/file", "");
  const struct {
    const char* what;
    std::string pictures_dir;
    std::string notice;  // in the window's title
    std::vector<std::string> written;
  } cases[] = {
      {"two in a row, numbered",
       pictures,
       "screenshot saved as " + shots + "/Spring Show-0002.png",
       {"Spring Show-0001.png", "Spring Show-0002.png"}},
      {"a folder that cannot be made", dir_ + "/file", "cannot make the screenshot folder", {}},
  };
  for (const auto& c : cases) {
    Desk desk(1024, 768, false);
    ASSERT_TRUE(desk.ok());
    WindowRun run(desk.x(), {}, show, {{"XDG_PICTURES_DIR", c.pictures_dir}});
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << c.what << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    const std::string title = desk.xc().Title(w);
    EXPECT_EQ(title, "Spring Show - TALPA") << c.what;
    for (int n = 0; n < 2; ++n) {
      desk.xc().Focus(w);
      ASSERT_TRUE(desk.xc().Key("ctrl+F5"));
      // One at a time: the second waits for the first to be told.
      const std::string want = n == 0 && !c.written.empty()
                                   ? "screenshot saved as " + shots + "/Spring Show-0001.png"
                                   : c.notice;
      EXPECT_TRUE(
          WaitUntil([&] { return desk.xc().Title(w).find(want) != std::string::npos; }, kAppearMs))
          << c.what << ": the title says " << desk.xc().Title(w);
    }
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << c.what << ": " << run.err();
    EXPECT_FALSE(std::filesystem::exists(show + "/Spring Show-0001.png"))
        << c.what << ": not into the presentation";
    for (const std::string& name : c.written) {
      const std::string png = ReadFile(shots + "/" + name);
      ASSERT_FALSE(png.empty()) << c.what << ": no " << name << "; " << run.err();
      // As the window shows it: 640x350 at 4:3 in the first window, 640x480
      // (other sizes: screenshot_window_test.cpp).
      EXPECT_EQ(Be32(png, 16), 640u) << name << ": as the window shows it";
      EXPECT_EQ(Be32(png, 20), 480u) << name;
      EXPECT_EQ(png.find("pHYs"), std::string::npos) << name;
      EXPECT_EQ(ReadPng(shots + "/" + name).Rgb(320, 240), (std::array<uint8_t, 3>{0, 0xAA, 0}))
          << name << ": the screen shown";
    }
    if (c.written.empty()) {
      EXPECT_NE(run.err().find("talpa: cannot make the screenshot folder"), std::string::npos)
          << run.err();
    }
  }
}

}  // namespace
}  // namespace talpa::test
