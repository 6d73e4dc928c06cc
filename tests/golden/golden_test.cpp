// What a viewer sees, pinned: the player's own snapshots of the menu box, a
// message box and text in every graphics mode, compared pixel for pixel (and
// palette entry for palette entry) with the PNGs kept beside this file.
// TALPA_UPDATE_GOLDEN=1 rewrites them from the current player instead; look
// at every changed picture before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

struct GoldenCase {
  std::string name;  // tests/golden/<name>.png
  std::string script;
  std::vector<std::string> options;
  const char* keys;
};
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

// One screen in a mode (its script code): a dark ground, the built-in font
// centred and from the left, a frame, and stroke text; right of the menu box
// that the navigation loop opens over it.
std::string TextScreen(int code) {
  return "mode" + std::to_string(code) +
         "\rO1\rRF0 0 719 479\rO15\rR56 4 310 76\r"
         "ti183 16 DEFAULT\rCentred Ag\r"
         "O14\rtl64 32 DEFAULT\r<left> 0123\r"
         "fN16 20 0 183 56 15 Stroke Yy\r";
}

// A screen with text to show the menu over, in a mode (its script code).
std::string MenuScreen(int code) {
  return "mode" + std::to_string(code) + "\rO1\rRF0 0 719 479\rO15\rti160 100 DEFAULT\rUnder\r";
}

std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> cases = {
      // The navigation loop opens the menu after the only screen has played.
      {"menu_16", MenuScreen(4), {}, "<wait 500><snap shot.png>"},
      {"menu_4", MenuScreen(2), {}, "<wait 500><snap shot.png>"},
      {"menu_6", MenuScreen(1), {}, "<wait 500><snap shot.png>"},
      // Quit asks in a message box, with the prompt's status line above.
      {"message_16", MenuScreen(4), {}, "<wait 500>q<wait 300><snap shot.png>"},
      {"message_18", MenuScreen(6), {}, "<wait 500>q<wait 300><snap shot.png>"},
      // Without a mouse the status line names the keys instead of the buttons.
      {"message_16_keys", MenuScreen(4), {"--no-mouse"}, "<wait 500>q<wait 300><snap shot.png>"},
  };
  const struct {
    int code;
    int kit_mode;
    const char* adapter;
  } modes[] = {{2, 4, "svga"},  {1, 6, "svga"},  {5, 11, "herc"}, {0, 14, "svga"}, {4, 16, "svga"},
               {6, 18, "svga"}, {7, 20, "svga"}, {8, 23, "svga"}, {9, 25, "svga"}};
  for (const auto& m : modes) {
    cases.push_back({"text_" + std::to_string(m.kit_mode),
                     TextScreen(m.code),
                     {"--adapter", m.adapter},
                     "<wait 300><snap shot.png>"});
  }
  return cases;
}

bool UpdateRequested() {
  const char* v = std::getenv("TALPA_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

// The first difference between two decoded snapshots, empty when they agree.
std::string Difference(const PngImage& want, const PngImage& got) {
  std::ostringstream out;
  if (want.width != got.width || want.height != got.height) {
    out << "size " << got.width << "x" << got.height << ", expected " << want.width << "x"
        << want.height;
    return out.str();
  }
  if (want.palette.size() != got.palette.size()) {
    out << got.palette.size() << " palette entries, expected " << want.palette.size();
    return out.str();
  }
  for (std::size_t i = 0; i < want.palette.size(); ++i) {
    if (!(want.palette[i] == got.palette[i])) {
      out << "palette entry " << i << " differs";
      return out.str();
    }
  }
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < want.pixels.size(); ++i) {
    if (want.pixels[i] != got.pixels[i] && differing++ == 0) first = i;
  }
  if (differing > 0) {
    out << differing << " pixels differ, the first at (" << first % want.width << ", "
        << first / want.width << "): " << int{got.pixels[first]} << ", expected "
        << int{want.pixels[first]};
  }
  return out.str();
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, SnapshotMatches) {
  const GoldenCase& c = GetParam();
  const std::string dir = MakeTempDir("golden-" + c.name);
  WriteFile(dir + "/SHOW.SCR", c.script);
  WriteFile(dir + "/talpa.cfg", "SHOW.SCR\r");
  std::vector<std::string> args{"--headless", "--keys", c.keys};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const RunResult run = RunTalpa(args, dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string shot = dir + "/shot.png";
  const PngImage got = ReadPng(shot);
  ASSERT_TRUE(got.ok) << "no snapshot: " << run.err;
  ASSERT_EQ(got.color_type, 3) << "snapshots are indexed";

  const std::string golden = std::string(TALPA_SOURCE_DIR) + "/tests/golden/" + c.name + ".png";
  if (UpdateRequested()) {
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    std::cout << "updated " << golden << "\n";
    return;
  }
  const PngImage want = ReadPng(golden);
  ASSERT_TRUE(want.ok) << golden << " is missing; make it with TALPA_UPDATE_GOLDEN=1";
  const std::string diff = Difference(want, got);
  EXPECT_TRUE(diff.empty()) << c.name << ": " << diff << "\n  this run's picture: " << shot
                            << "\n  rewrite the golden files with TALPA_UPDATE_GOLDEN=1";
  if (diff.empty()) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talpa::test
