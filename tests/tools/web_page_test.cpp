// talpa-web and a stranger's names: the page it writes stays the page (its
// placeholders filled once, its scripts whole), and its lines on standard
// error never carry a name's control bytes raw.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

// A stand-in for the built player beside the real page template.
std::string MakeRuntime(const std::string& dir) {
  std::string runtime = dir + "/runtime";
  fs::create_directories(runtime);
  for (const char* f : {"talpa.js", "talpa-page.js", "talpa.wasm", "talpa-wasm.js"})
    WriteFile(runtime + "/" + f, "// stand-in");
  fs::copy_file(TALPA_SOURCE_DIR "/web/index.html", runtime + "/index.html");
  return runtime;
}

// A ustar archive written by hand: the names exactly as given.
void WriteTar(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& files) {
  std::string tar;
  for (const auto& [name, data] : files) {
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    const auto field = [&header](std::size_t at, const char* text) {
      header.replace(at, std::char_traits<char>::length(text), text);
    };
    char size[12];
    std::snprintf(size, sizeof size, "%011llo", static_cast<unsigned long long>(data.size()));
    field(100, "0000644");
    field(108, "0000000");
    field(116, "0000000");
    field(124, size);
    field(136, "00000000000");
    field(148, "        ");
    field(156, "0");
    field(257, "ustar");
    field(263, "00");
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    char check[8];
    std::snprintf(check, sizeof check, "%06o", sum);
    header.replace(148, 7, check, 7);
    tar += header + data + std::string((512 - data.size() % 512) % 512, '\0');
  }
  tar += std::string(1024, '\0');
  WriteFile(path, tar);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(WebPage, NamesCannotBreakThePage) {
  const std::string dir = MakeTempDir("web-page");
  const std::string runtime = MakeRuntime(dir);
  const std::string page_template = ReadFile(runtime + "/index.html");

  // An archive named as a placeholder: filled once, it stays a name.
  WriteTar(dir + "/@MANIFEST@.tar", {{"talpa.cfg", "A.SCR\r\n"}, {"A.SCR", "O4\r\n"}});
  const RunResult tar =
      RunCommand(ToolPath("talpa-web"), {"--runtime", runtime, "@MANIFEST@.tar", "tar-out"}, dir);
  ASSERT_EQ(tar.exit_code, 0) << tar.err;
  const std::string tar_page = ReadFile(dir + "/tar-out/index.html");
  EXPECT_NE(tar_page.find("<title>@MANIFEST@ - TALPA</title>"), std::string::npos) << tar_page;
  EXPECT_NE(tar_page.find("window.talpaManifest = {\"data\":"), std::string::npos) << tar_page;
  EXPECT_NE(tar_page.find("\"mount\":\"/@MANIFEST@\""), std::string::npos) << tar_page;
  EXPECT_EQ(Count(tar_page, "\"data\":"), 1u) << tar_page;

  // A list whose name opens a comment and a script: inside the page's
  // script every '<' is \u003c, and the page has the template's scripts.
  fs::create_directories(dir + "/show");
  const std::string list = "x<!--<script>.cfg";
  WriteFile(dir + "/show/" + list, "A.SCR\r\n");
  WriteFile(dir + "/show/A.SCR", "O4\r\n");
  const RunResult named =
      RunCommand(ToolPath("talpa-web"), {"--runtime", runtime, "show/" + list, "list-out"}, dir);
  ASSERT_EQ(named.exit_code, 0) << named.err;
  const std::string list_page = ReadFile(dir + "/list-out/index.html");
  EXPECT_NE(list_page.find("x\\u003c!--\\u003cscript>.cfg"), std::string::npos) << list_page;
  EXPECT_EQ(Count(list_page, "<!--"), Count(page_template, "<!--")) << list_page;
  EXPECT_EQ(Count(list_page, "<script"), Count(page_template, "<script")) << list_page;
  EXPECT_EQ(Count(list_page, "</script"), Count(page_template, "</script")) << list_page;
}

TEST(WebPage, AFileOutsideTheFolderIsNamedEscaped) {
  const std::string dir = MakeTempDir("web-outside");
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
  fs::create_directories(dir + "/show");
  WriteFile(dir + "/show/talpa.cfg", "ONE.SCR\r\n");
  WriteFile(dir + "/show/ONE.SCR", "H ..\\P" + hostile + ".PCX\r");
  WriteFile(dir + "/P" + hostile + ".PCX", "outside");
  const RunResult run =
      RunCommand(ToolPath("talpa-web"), {"--runtime", MakeRuntime(dir), "show", "out"}, dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("P\\x1b]0;owned\\x07\\x1b[2J.PCX is outside the presentation's folder"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
}

}  // namespace
}  // namespace talpa::test
