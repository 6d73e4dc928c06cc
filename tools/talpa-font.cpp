// talpa-font: builds GLY bitmap fonts for presentations and shows their glyph tables.

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/gly_font.h"
#include "lib/tool_io.h"

namespace {

constexpr const char* kTool = "talpa-font";

void Usage() {
  std::puts(
      "Usage: talpa-font build [--fixed] INPUT OUTPUT.GLY\n"
      "       talpa-font info FONT.GLY\n"
      "\n"
      "build  makes a GLY font of the characters 32 to 127 of a PSF font\n"
      "       (version 1 or 2, gzipped or not, e.g. from /usr/share/consolefonts)\n"
      "       or a BDF font. Glyphs are proportional: blank columns are trimmed\n"
      "       and one column of spacing kept; --fixed keeps each character's\n"
      "       full advance width.\n"
      "info   prints the size bytes, the baseline and every glyph's width and height.\n"
      "\n"
      "A presentation names the font without its extension: the text command\n"
      "'ti100 50 MYFONT' reads MYFONT.GLY. An output that names the input is refused.");
}

// Only the end of `s` is lowercased, so `tail` must be given in lower case: "FONT.BDF" matches
// ".bdf".
bool EndsWith(const std::string& s, const std::string& tail) {
  // Without this test the subtraction below would wrap around for a short name and substr would
  // throw.
  if (s.size() < tail.size()) return false;
  std::string end = s.substr(s.size() - tail.size());
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == tail;
}

// Options and files may come in any order. Arguments are checked before anything is read, and the
// output is written only after loading and conversion have succeeded, so a bad input leaves an
// existing output as it was.
int Build(const std::vector<std::string>& args) {
  bool fixed = false;
  std::vector<std::string> files;
  for (const auto& a : args) {
    if (a == "--fixed") {
      fixed = true;
    } else if (a.rfind("--", 0) == 0) {
      return talpa::tools::Fail(kTool, "unknown option '" + a + "' (try --help)");
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return talpa::tools::Fail(kTool, "build takes INPUT OUTPUT.GLY");
  if (talpa::tools::SameFile(files[0], files[1])) {
    return talpa::tools::Fail(kTool, "refusing to overwrite the input " + files[0]);
  }
  talpa::tools::SourceFont source;
  std::string error;
  // The extension alone picks the loader: a name that does not end in .bdf is read as PSF.
  const bool loaded = EndsWith(files[0], ".bdf") ? talpa::tools::LoadBdf(files[0], source, error)
                                                 : talpa::tools::LoadPsf(files[0], source, error);
  if (!loaded) return talpa::tools::Fail(kTool, error);
  talpa::tools::GlyFont font;
  if (!talpa::tools::BuildGly(source, fixed, font, error)) {
    // The file name is put in front here, while a loader's message above is printed as it comes.
    return talpa::tools::Fail(kTool, files[0] + ": " + error);
  }
  if (!talpa::tools::WriteBytes(files[1], talpa::tools::EncodeGly(font))) {
    return talpa::tools::Fail(kTool, "cannot write " + files[1]);
  }
  return 0;
}

// Prints one line for each decoded glyph; a file that cannot be read or decoded prints no table
// and gives status 1.
int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) return talpa::tools::Fail(kTool, "info takes FONT.GLY");
  const auto bytes = talpa::tools::ReadBytes(args[0]);
  if (!bytes) return talpa::tools::Fail(kTool, "cannot read " + args[0]);
  talpa::tools::GlyFont font;
  std::string error;
  if (!talpa::tools::DecodeGly(*bytes, font, error)) {
    return talpa::tools::Fail(kTool, args[0] + ": " + error);
  }
  std::printf("size bytes %d x %d (S = %d), baseline %d\n", font.size_a, font.size_b,
              font.size_a * font.size_b, talpa::tools::GlyBaseline(font));
  std::printf("code char width height\n");
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    // The table starts at the space character: glyph 0 is code 32, glyph 33 is code 65, 'A'.
    const int code = 32 + static_cast<int>(i);
    // Code 127 is the DEL control character, so a blank is printed in its place.
    std::printf("%4d   %c  %5d %6d\n", code, code < 127 ? code : ' ', font.glyphs[i].width,
                font.glyphs[i].height);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // RunTool strips the command name, so Build and Info see only their own arguments, and what they
  // return becomes the exit status.
  return talpa::tools::RunTool(kTool, argc, argv, Usage, {{"build", Build}, {"info", Info}});
}
