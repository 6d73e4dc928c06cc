// What a picture does to the screen that shows it: --check finds colour
// numbers the mode cannot show (a finding) and a small picture whose palette
// repaints the rest of the screen (a hint, the status as it was);
// `talpa-picture info` says the latter too. And the GIFs the tool writes are
// readable by others, as every other file it writes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gfx/picture_verdict.h"
#include "lib/gif_writer.h"
#include "lib/indexed_image.h"
#include "lib/pcx_codec.h"
#include "lib/tool_io.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// `w` x `h` pixels of colour numbers 0 to colours - 1, with that many
// entries: the first two red and white (a logo's), the rest grey, or the
// standard EGA colours where `standard`.
tools::IndexedImage Picture(int w, int h, int colours, bool standard = false) {
  tools::IndexedImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < colours; ++i) {
    const uint8_t v = static_cast<uint8_t>(i);
    img.palette.push_back(i == 0 ? Rgb8{255, 0, 0} : i == 1 ? Rgb8{255, 255, 255} : Rgb8{v, v, v});
  }
  if (standard) {
    for (int i = 0; i < colours && i < 16; ++i) {
      img.palette[static_cast<std::size_t>(i)] =
          Rgb8{picture::kEgaColours[static_cast<std::size_t>(i)].r,
               picture::kEgaColours[static_cast<std::size_t>(i)].g,
               picture::kEgaColours[static_cast<std::size_t>(i)].b};
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.pixels.push_back(static_cast<uint8_t>((x + y) % colours));
  }
  return img;
}

class PictureOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("pic-screen");
    std::string error;
    ASSERT_TRUE(tools::WriteGif(Picture(40, 30, 2), dir_ + "/LOGO.GIF", error)) << error;
    ASSERT_TRUE(tools::WriteGif(Picture(40, 30, 16, true), dir_ + "/EGA.GIF", error)) << error;
    ASSERT_TRUE(
        tools::WriteBytes(dir_ + "/PHOTO.PCX", tools::EncodePcx(Picture(200, 64, 256), 256)));
    ASSERT_TRUE(
        tools::WriteBytes(dir_ + "/WHOLE.PCX", tools::EncodePcx(Picture(640, 480, 256), 256)));
    // 256 colours a pixel, numbers 0-15 only: it shows as it is anywhere.
    tools::IndexedImage low = Picture(64, 64, 16, true);
    low.palette.resize(256, Rgb8{9, 9, 9});
    ASSERT_TRUE(tools::WriteBytes(dir_ + "/LOW.PCX", tools::EncodePcx(low, 256)));
  }
  // --check's lines about pictures' colours (other hints may stand beside them).
  test::RunResult Check(const std::string& script) const {
    test::WriteFile(dir_ + "/A.SCR", script);
    test::RunResult r = test::RunTalpa({"--check", "A.SCR"}, dir_);
    std::string kept;
    for (std::size_t at = 0; at < r.out.size();) {
      const std::size_t end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end - at + 1);
      if (line.find("colour") != std::string::npos) kept += line;
      at = end == std::string::npos ? r.out.size() : end + 1;
    }
    r.out = kept;
    return r;
  }
  std::string dir_;
};

TEST_F(PictureOnScreen, ColourNumbersTheModeCannotShowAreAFinding) {
  const struct {
    std::string script;
    std::string out;
  } cases[] = {
      {"mode4\r\nH PHOTO.PCX\r\n",
       "A.SCR:2: PHOTO.PCX: colour numbers up to 255 on a screen of 16 colours (640x350): they "
       "are cut to 0-15 and the picture shows in false colours; `talpa-picture to-pcx --colours "
       "16` makes one for it\n"
       "A.SCR:2: hint: PHOTO.PCX (200 x 64) brings its own palette, which repaints the 640 x 350 "
       "screen around it: colour 0 (black) becomes #FF0000 (16 of colours 0-15 change); "
       "`talpa-picture to-pcx --palette ega` keeps them, and Hy keeps the screen's palette\n"},
      // Keeping the screen's palette changes nothing about the numbers.
      {"mode4\r\nHyPHOTO.PCX 10 10\r\n",
       "A.SCR:2: PHOTO.PCX: colour numbers up to 255 on a screen of 16 colours (640x350): they "
       "are cut to 0-15 and the picture shows in false colours; `talpa-picture to-pcx --colours "
       "16` makes one for it\n"},
      {"mode2\r\nHyEGA.GIF\r\n",
       "A.SCR:2: EGA.GIF: colour numbers up to 15 on a screen of 4 colours (320x200): they are "
       "cut to 0-3 and the picture shows in false colours; `talpa-picture to-gif --colours 4` "
       "makes one for it\n"},
  };
  for (const auto& c : cases) {
    const test::RunResult r = Check(c.script);
    EXPECT_EQ(r.exit_code, 1) << c.script;
    EXPECT_EQ(r.out, c.out) << c.script;
  }
  // Numbers the mode has, a 256-colour mode, or a mode not known: nothing.
  for (const std::string script :
       {"mode4\r\nH LOW.PCX\r\n", "mode4\r\nHyEGA.GIF\r\n", "mode9\r\nHyPHOTO.PCX\r\n",
        "mode9\r\nH WHOLE.PCX\r\n", "HyPHOTO.PCX\r\n"}) {
    const test::RunResult r = Check(script);
    EXPECT_EQ(r.exit_code, 0) << script;
    EXPECT_EQ(r.out, "") << script;
  }
}

TEST_F(PictureOnScreen, APaletteThatRepaintsTheScreenIsAHint) {
  const std::string logo =
      "A.SCR:2: hint: LOGO.GIF (40 x 30) brings its own palette, which repaints the 640 x 480 "
      "screen around it: colour 0 (black) becomes #FF0000 (2 of colours 0-15 change); "
      "`talpa-picture to-gif --palette ega` keeps them\n";
  const struct {
    std::string script;
    std::string out;
  } cases[] = {
      {"mode9\r\nH LOGO.GIF 300 200\r\n", logo},
      // A GIF brings its palette whatever the command says.
      {"mode9\r\nHyLOGO.GIF\r\n", logo},
      {"mode9\r\ns LOGO.GIF\r\n", logo},
      {"mode9\r\nH PHOTO.PCX\r\n",
       "A.SCR:2: hint: PHOTO.PCX (200 x 64) brings its own palette, which repaints the 640 x 480 "
       "screen around it: colour 0 (black) becomes #FF0000 (16 of colours 0-15 change); "
       "`talpa-picture to-pcx --palette ega` keeps them, and Hy keeps the screen's palette\n"},
      // The standard colours, the screen's own palette, a picture that
      // covers the screen, or a CGA mode whose palette stays: nothing.
      {"mode9\r\nH EGA.GIF\r\n", ""},
      {"mode9\r\nHyPHOTO.PCX\r\n", ""},
      {"mode9\r\nH WHOLE.PCX\r\n", ""},
      {"mode2\r\nH LOGO.GIF\r\n", ""},
  };
  for (const auto& c : cases) {
    const test::RunResult r = Check(c.script);
    EXPECT_EQ(r.exit_code, 0) << c.script;  // a hint leaves the status as it was
    EXPECT_EQ(r.out, c.out) << c.script;
  }
}

TEST_F(PictureOnScreen, InfoSaysWhereThePaletteRepaintsTheScreen) {
  const test::RunResult logo =
      test::RunCommand(test::ToolPath("talpa-picture"), {"info", "LOGO.GIF"}, dir_);
  EXPECT_EQ(logo.exit_code, 0);
  EXPECT_NE(logo.out.find("\nhint: LOGO.GIF (40 x 30) brings its own palette, which repaints the "
                          "screens of modes 0, 3, 4, 6, 7, 8, 9 around it: colour 0 (black) "
                          "becomes #FF0000 (2 of colours 0-15 change); `talpa-picture to-gif "
                          "--palette ega` keeps them\n"),
            std::string::npos)
      << logo.out;
  for (const char* quiet : {"EGA.GIF", "WHOLE.PCX"}) {
    const test::RunResult r =
        test::RunCommand(test::ToolPath("talpa-picture"), {"info", quiet}, dir_);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.find("hint:"), std::string::npos) << r.out;
  }
}

TEST_F(PictureOnScreen, ToGifWritesWhatOthersCanRead) {
  const mode_t before = ::umask(022);
  ASSERT_TRUE(tools::WritePngIndexed(Picture(8, 8, 2), dir_ + "/in.png"));
  const std::string tool = test::ToolPath("talpa-picture");
  for (const char* command : {"to-gif", "to-pcx"}) {
    const std::string out = dir_ + (command == std::string("to-gif") ? "/out.gif" : "/out.pcx");
    const test::RunResult r = test::RunCommand(tool, {command, "in.png", out}, dir_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << command;
  }
  // The GIF is whole: the player reads it back.
  const test::RunResult info = test::RunCommand(tool, {"info", "out.gif"}, dir_);
  EXPECT_NE(info.out.find("size: 8 x 8 pixels"), std::string::npos) << info.out;
  ::umask(before);
}

}  // namespace
}  // namespace talpa
