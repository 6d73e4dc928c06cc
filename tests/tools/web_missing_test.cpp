// talpa-web on a presentation that lacks files: each is named, the page is
// still made of what there is, and the status says it is not whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

TEST(WebMissing, EveryFileTheListNamesAndLacksIsNamed) {
  const std::string dir = MakeTempDir("web-missing");
  const std::string runtime = dir + "/runtime";
  fs::create_directories(runtime);
  for (const char* f : {"talpa.js", "talpa-page.js", "talpa.wasm", "talpa-wasm.js"}) {
    WriteFile(runtime + "/" + f, "//");
  }
  fs::copy_file(TALPA_SOURCE_DIR "/web/index.html", runtime + "/index.html");
  fs::create_directories(dir + "/show");
  WriteFile(dir + "/show/talpa.cfg", "ONE.SCR\r\nGONE.SCR\r\nTWO.SCR\r\n");
  WriteFile(dir + "/show/ONE.SCR", "H NOPIC.PCX\r\ntl10 10 NOFONT\r\n");
  WriteFile(dir + "/show/TWO.SCR",
            "tv10 10 300 100 DEFAULT\r\n10 NOTEXT.TXT\r\nv NOSOUND.VOC\r\nC10 10 5\r\n");

  const RunResult r =
      RunCommand(ToolPath("talpa-web"), {"--runtime", runtime, dir + "/show", dir + "/out"});
  EXPECT_EQ(r.exit_code, 1);
  for (const std::string line :
       {"talpa-web: talpa.cfg:2: GONE.SCR: screen not found\n",
        "talpa-web: ONE.SCR:1: picture NOPIC.PCX not found\n",
        "talpa-web: ONE.SCR:2: font NOFONT.GLY not found\n",
        "talpa-web: TWO.SCR:1: Live Text file NOTEXT.TXT not found\n",
        "talpa-web: TWO.SCR:3: sound file NOSOUND.VOC not found\n",
        "talpa-web: the presentation names files it lacks (above): the page plays without "
        "them\n"}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "in:\n" << r.err;
  }
  // What there is, is packed.
  EXPECT_TRUE(fs::exists(dir + "/out/index.html"));
  EXPECT_NE(r.out.find("talpa-web: 3 files"), std::string::npos) << r.out;

  // Whole, it says nothing of the kind.
  WriteFile(dir + "/show/talpa.cfg", "THREE.SCR\r\n");
  WriteFile(dir + "/show/THREE.SCR", "C10 10 5\r\n");
  const RunResult whole =
      RunCommand(ToolPath("talpa-web"), {"--runtime", runtime, dir + "/show", dir + "/out2"});
  EXPECT_EQ(whole.exit_code, 0) << whole.err;
  EXPECT_EQ(whole.err.find("not found"), std::string::npos) << whole.err;
}

}  // namespace
}  // namespace talpa::test
