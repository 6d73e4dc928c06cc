// Every input kept for the picture fuzzers (seeds and the inputs that once
// crashed, named crash-*) replayed through the decoders in every graphics
// mode, in the normal and the sanitizer build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/gif_decode.h"
#include "gfx/pcx_decode.h"
#include "gfx/picture_show.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

TEST(PictureFuzzCorpus, EveryKeptInputDecodesSafelyAndAlike) {
  int files = 0;
  for (const char* target : {"fuzz_pcx", "fuzz_gif"}) {
    const fs::path dir = fs::path(TALPA_SOURCE_DIR) / "fuzz" / "corpus" / target;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    const bool gif = std::string(target) == "fuzz_gif";
    for (const auto& entry : fs::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size());
      const picture::PictureInfo info = gif ? gif::Describe(data) : pcx::Describe(data);
      for (const int mode : {4, 6, 11, 14, 16, 18, 20, 23, 25}) {
        auto s = MakeTestSession();
        GfxSetMode(s->gfx, mode);
        GfxMoveTo(s->gfx, -3, 2);
        const picture::Verdict v =
            gif ? GfxShowGifBytes(s->gfx, data, 2) : GfxShowPcxBytes(s->gfx, data, 2);
        EXPECT_EQ(v.why.reason, info.verdict.why.reason) << "mode " << mode;
      }
      ++files;
    }
  }
  EXPECT_GE(files, 10);
}

}  // namespace
}  // namespace talpa::test
