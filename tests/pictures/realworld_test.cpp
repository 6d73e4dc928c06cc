// Pictures written by other programs (the shared real-world set, read where
// it lies and never copied here): each one either shows as Pillow decodes it
// or is refused with the reason --check prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gfx/picture_show.h"
#include "pictures/independent_decode.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

fs::path PictureSet() {
  if (const char* env = std::getenv("TALPA_REALWORLD_PICTURES")) return env;
  for (const char* up : {"/../shared/realworld-pictures", "/../../shared/realworld-pictures"}) {
    const fs::path p = fs::path(std::string(TALPA_SOURCE_DIR) + up);
    if (fs::exists(p / "MANIFEST.tsv")) return p;
  }
  return {};
}

std::vector<std::string> ManifestNames(const fs::path& dir) {
  std::ifstream in(dir / "MANIFEST.tsv");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line.substr(0, line.find('\t')));
  }
  return names;
}

// Pixels of the shown frame unlike `ref`'s: colour numbers (where `ref` has
// them) and colours (as the 6-bit DAC holds them). Reports the first few.
int Mismatches(const Session& s, const Decoded& ref, bool report) {
  const VideoMemory& v = s.platform.video;
  int wrong = 0;
  auto fail = [&](int x, int y, const std::string& what) {
    if (report && ++wrong <= 3) ADD_FAILURE() << "(" << x << ", " << y << "): " << what;
    if (!report) ++wrong;
  };
  for (int y = ref.y0; y < std::min(ref.y1, v.height_px); ++y) {
    for (int x = ref.x0; x < std::min(ref.x1, v.width_px); ++x) {
      const uint8_t ours = v.pixels[static_cast<std::size_t>(y) * v.width_px + x];
      if (!ref.numbers.empty()) {
        const uint8_t theirs = ref.numbers[static_cast<std::size_t>(y) * ref.width + x];
        if (ours != theirs) {
          fail(x, y, std::to_string(ours) + " where the reference has " + std::to_string(theirs));
          continue;
        }
      }
      // The colour, where the file brings one.
      if (ref.mode != "P" && ref.mode != "RGB") continue;
      const uint8_t* rgb = ref.Rgb(x, y);
      for (int k = 0; k < 3; ++k) {
        if (s.gfx.dac[ours][k] != rgb[k] >> 2) {
          fail(x, y, "colour " + std::to_string(ours) + " component " + std::to_string(k));
          break;
        }
      }
    }
  }
  return wrong;
}

TEST(RealWorldPictures, ShowAsPillowDecodesThemOrAreRefusedWithTheCheckReason) {
  const fs::path dir = PictureSet();
  if (dir.empty()) GTEST_SKIP() << "no real-world picture set beside the repository";
  if (!HavePillow()) GTEST_SKIP() << "Pillow (python3-pil) is not installed";
  const std::vector<std::string> names = ManifestNames(dir);
  ASSERT_FALSE(names.empty());
  int shown = 0, refused = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = (dir / name).string();
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    auto s = MakeTestSession();
    GfxSetMode(s->gfx, 25);
    const picture::PictureFormat format = picture::FormatForName(name);
    const picture::Verdict verdict = format == picture::PictureFormat::kGif
                                         ? GfxShowGifBytes(s->gfx, data, 2)
                                         : GfxShowPcxBytes(s->gfx, data, 2);
    const picture::Verdict checked = picture::CheckPictureFile(*s->platform.root, path);
    EXPECT_EQ(checked.refusal, verdict.refusal);
    EXPECT_EQ(checked.why.reason, verdict.why.reason);
    if (!verdict.Shown()) {
      EXPECT_FALSE(verdict.why.reason.empty());
      ++refused;
      continue;
    }
    Decoded pil = Pillow(path);
    if (!pil.ok && !verdict.Whole()) pil = Pillow(path, true);
    ASSERT_TRUE(pil.ok) << "shown, but Pillow says: " << pil.error;
    ASSERT_FALSE(pil.numbers.empty()) << "Pillow mode " << pil.mode;
    ++shown;
    if (Mismatches(*s, pil, false) == 0) continue;
    // Pillow reads planes padded beyond their pixels as if they were not
    // (a 1-pixel picture of 2-byte planes); netpbm reads them as written.
    if (format == picture::PictureFormat::kPcx && HavePcxToPpm()) {
      const Decoded ppm = PcxToPpm(path);
      if (ppm.ok && Mismatches(*s, ppm, false) == 0) {
        std::cout << name << ": as pcxtoppm decodes it (Pillow misreads its padded planes)\n";
        continue;
      }
    }
    Mismatches(*s, pil, true);
  }
  std::cout << shown << " shown as Pillow decodes them, " << refused << " refused with a reason\n";
}

}  // namespace
}  // namespace talpa::test
