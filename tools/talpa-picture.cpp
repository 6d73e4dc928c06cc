// talpa-picture: converts pictures for presentations, PNG to PCX and back.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/gif_writer.h"
#include "lib/indexed_image.h"
#include "lib/pcx_codec.h"
#include "lib/tool_io.h"

namespace {

constexpr const char* kTool = "talpa-picture";

void Usage() {
  std::puts(
      "Usage: talpa-picture to-pcx [--colours N] INPUT.png OUTPUT.pcx\n"
      "       talpa-picture to-gif INPUT.png OUTPUT.gif\n"
      "       talpa-picture to-png INPUT.pcx OUTPUT.png\n"
      "\n"
      "to-pcx  writes a PCX picture with its palette. N is 2, 4, 16 or 256\n"
      "        (default 256); the PNG may hold at most N different colours.\n"
      "        2 colours suit modes 6 and 11, 4 colours mode 4, 16 colours\n"
      "        modes 14, 16 and 18, 256 colours modes 20, 23 and 25.\n"
      "to-gif  writes a GIF picture (at most 256 colours).\n"
      "to-png  writes an 8-bit indexed PNG of a PCX picture.\n"
      "\n"
      "An output that names an input file is refused.");
}

int ToPcx(const std::vector<std::string>& args) {
  int colours = 256;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--colours" || args[i] == "--colors") {
      if (i + 1 >= args.size()) return talpa::tools::Fail(kTool, "--colours needs a value");
      const std::string& v = args[++i];
      if (v != "2" && v != "4" && v != "16" && v != "256") {
        return talpa::tools::Fail(kTool, "--colours must be 2, 4, 16 or 256, not '" + v + "'");
      }
      colours = std::stoi(v);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return talpa::tools::Fail(kTool, "to-pcx takes INPUT.png OUTPUT.pcx");
  if (talpa::tools::SameFile(files[0], files[1])) {
    return talpa::tools::Fail(kTool, "refusing to overwrite the input " + files[0]);
  }
  talpa::tools::IndexedImage image;
  std::string error;
  if (!talpa::tools::ReadPngIndexed(files[0], colours, image, error)) {
    return talpa::tools::Fail(kTool, error);
  }
  if (!talpa::tools::WriteBytes(files[1], talpa::tools::EncodePcx(image, colours))) {
    return talpa::tools::Fail(kTool, "cannot write " + files[1]);
  }
  return 0;
}

int ToGif(const std::vector<std::string>& args) {
  if (args.size() != 2) return talpa::tools::Fail(kTool, "to-gif takes INPUT.png OUTPUT.gif");
  if (talpa::tools::SameFile(args[0], args[1])) {
    return talpa::tools::Fail(kTool, "refusing to overwrite the input " + args[0]);
  }
  talpa::tools::IndexedImage image;
  std::string error;
  if (!talpa::tools::ReadPngIndexed(args[0], 256, image, error) ||
      !talpa::tools::WriteGif(image, args[1], error)) {
    return talpa::tools::Fail(kTool, error);
  }
  return 0;
}

int ToPng(const std::vector<std::string>& args) {
  if (args.size() != 2) return talpa::tools::Fail(kTool, "to-png takes INPUT.pcx OUTPUT.png");
  if (talpa::tools::SameFile(args[0], args[1])) {
    return talpa::tools::Fail(kTool, "refusing to overwrite the input " + args[0]);
  }
  const auto bytes = talpa::tools::ReadBytes(args[0]);
  if (!bytes) return talpa::tools::Fail(kTool, "cannot read " + args[0]);
  talpa::tools::IndexedImage image;
  std::string error;
  if (!talpa::tools::DecodePcx(*bytes, image, error)) {
    return talpa::tools::Fail(kTool, args[0] + ": " + error);
  }
  if (!talpa::tools::WritePngIndexed(image, args[1])) {
    return talpa::tools::Fail(kTool, "cannot write " + args[1]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return talpa::tools::RunTool(kTool, argc, argv, Usage,
                               {{"to-pcx", ToPcx}, {"to-gif", ToGif}, {"to-png", ToPng}});
}
