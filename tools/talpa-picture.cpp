// talpa-picture: converts pictures for presentations (PNG to PCX or GIF and
// back) and tells what a picture file is and where the player shows it.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/display_modes.h"
#include "display/video_mode.h"
#include "gfx/picture_show.h"
#include "lib/gif_writer.h"
#include "lib/indexed_image.h"
#include "lib/pcx_codec.h"
#include "lib/picture_prepare.h"
#include "lib/tool_io.h"
#include "program/picture_look.h"

namespace {

using talpa::tools::Fail;

constexpr const char* kTool = "talpa-picture";

// The layouts, colour counts and modes are written out by hand here, so a change in SplitArgs or
// ParseLayout must be made in this text too.
void Usage() {
  std::puts(
      "Usage: talpa-picture to-pcx [OPTIONS] INPUT.png OUTPUT.pcx\n"
      "       talpa-picture to-gif [OPTIONS] INPUT.png OUTPUT.gif\n"
      "       talpa-picture to-png [--aspect MODE] INPUT.pcx|INPUT.gif OUTPUT.png\n"
      "       talpa-picture info FILE.pcx|FILE.gif\n"
      "\n"
      "to-pcx  writes a PCX picture with its palette.\n"
      "to-gif  writes a GIF picture (at most 256 colours).\n"
      "to-png  writes an 8-bit indexed PNG of a picture, as the player decodes it.\n"
      "info    prints what the file is and in which modes the player shows it,\n"
      "        or why it cannot be shown (status 1).\n"
      "\n"
      "Options of to-pcx and to-gif:\n"
      "  --colours N     2, 4, 16 or 256 (default 256; 16 with --palette ega).\n"
      "                  2 colours suit modes 1 and 5, 4 colours mode 2, 16 colours\n"
      "                  modes 0, 3, 4 and 6, 256 colours modes 7, 8 and 9.\n"
      "  --layout BxP    (to-pcx) B bits a pixel in P planes: 1x1 1x2 1x3 1x4 2x1\n"
      "                  2x2 2x3 2x4 4x1 4x2 8x1; sets the colours to 2^(B*P).\n"
      "  --palette auto  (default) a palette PNG keeps its colour numbers; a\n"
      "                  picture with few enough colours is numbered in the order\n"
      "                  they are met; more colours are quantized to N.\n"
      "  --palette ega   the 16 standard EGA colours in their standard numbers\n"
      "                  (0 black, 1 blue ... 15 white), as a screen's O0-O15:\n"
      "                  exact colours stay, others go to the nearest.\n"
      "  --palette keep  the palette PNG's own colour numbers (refused when the\n"
      "                  input is no palette PNG or uses numbers of N or above).\n"
      "  --dither        spread the colour error to neighbouring pixels (error\n"
      "                  diffusion) when colours are reduced.\n"
      "  --aspect MODE   resize a square-pixel picture to the pixel shape of\n"
      "                  `mode MODE` (0-9): 640 x 480 becomes 640 x 350 for mode 4.\n"
      "to-png --aspect MODE is the reverse, for a preview with square pixels.\n"
      "\n"
      "An output that names an input file is refused.");
}

// Splits options (with the names in `with_value` taking a value) from files.
bool SplitArgs(const std::vector<std::string>& args, talpa::tools::PrepareOptions& o,
               std::vector<std::string>& files, std::string& error) {
  // Options and files may come in any order. A repeated option overwrites the earlier one, and the
  // first bad argument ends the loop with `error` set.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so the loop does not meet it again as an argument of its own.
    // Whatever follows is taken: `--palette --dither` reads `--dither` as the palette name, which
    // is then refused.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--colours" || a == "--colors") {
      if (!value(v)) return false;
      // Checking against the fixed list first means that stoi below only meets numbers it can
      // convert.
      if (v != "2" && v != "4" && v != "16" && v != "256") {
        error = "--colours must be 2, 4, 16 or 256, not '" + v + "'";
        return false;
      }
      o.colours = std::stoi(v);
    } else if (a == "--layout") {
      if (!value(v)) return false;
      // The parser accepts exactly the eleven layouts named in the message: four with 1 bit, four
      // with 2 bits, two with 4 bits and one with 8.
      o.layout = talpa::tools::ParseLayout(v);
      if (!o.layout) {
        error =
            "--layout must be one of 1x1 1x2 1x3 1x4 2x1 2x2 2x3 2x4 4x1 4x2 8x1, not '" + v + "'";
        return false;
      }
    } else if (a == "--palette") {
      if (!value(v)) return false;
      if (v == "auto") {
        o.palette = talpa::tools::PaletteChoice::kAuto;
      } else if (v == "ega") {
        o.palette = talpa::tools::PaletteChoice::kEga;
      } else if (v == "keep") {
        o.palette = talpa::tools::PaletteChoice::kKeep;
      } else {
        error = "--palette must be auto, ega or keep, not '" + v + "'";
        return false;
      }
    } else if (a == "--dither") {
      o.dither = true;
    } else if (a == "--aspect") {
      if (!value(v)) return false;
      // A code is a single character. Longer text such as `12` becomes -1 and a letter becomes a
      // number outside 0 to 9, and neither has a graphics mode.
      o.aspect = talpa::tools::AspectForModeCode(v.size() == 1 ? v[0] - '0' : -1);
      if (!o.aspect) {
        error = "--aspect takes a graphics mode code 0-9, not '" + v + "'";
        return false;
      }
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      // Only names of three characters or more that start with two dashes get here; `-x` or a bare
      // `--` is taken as a file name.
      error = "unknown option " + a;
      return false;
    } else {
      files.push_back(a);
    }
  }
  return true;
}

// Runs to-pcx and to-gif, which share all steps up to the encoder: split the arguments, check
// them, let PreparePicture number the colours, then write. Returns the exit status, with the
// message already printed on failure.
int Convert(const std::vector<std::string>& args, bool gif) {
  talpa::tools::PrepareOptions o;
  std::vector<std::string> files;
  std::string error;
  if (!SplitArgs(args, o, files, error)) return Fail(kTool, error);
  // Planes exist only in PCX, and PreparePicture would otherwise take its colour count from the
  // layout.
  if (gif && o.layout) return Fail(kTool, "--layout is for to-pcx");
  if (files.size() != 2) {
    return Fail(kTool,
                gif ? "to-gif takes INPUT.png OUTPUT.gif" : "to-pcx takes INPUT.png OUTPUT.pcx");
  }
  // Compares the files themselves and not the spelling, so `./a.png` and `a.png` count as the
  // same. It must come before anything is written.
  if (talpa::tools::SameFile(files[0], files[1])) {
    return Fail(kTool, "refusing to overwrite the input " + files[0]);
  }
  talpa::tools::IndexedImage image;
  if (!talpa::tools::PreparePicture(files[0], o, image, error)) return Fail(kTool, error);
  if (gif) return talpa::tools::WriteGif(image, files[1], error) ? 0 : Fail(kTool, error);
  // The layout must hold the colour count PreparePicture worked to, because packing drops the bits
  // that do not fit. DefaultColours follows the same rule as that step: `--palette ega` alone
  // gives 16 colours on both sides, and so the layout 1x4.
  const talpa::tools::PcxLayout layout =
      o.layout ? *o.layout : talpa::tools::LayoutFor(talpa::tools::DefaultColours(o));
  if (!talpa::tools::WriteBytes(files[1], talpa::tools::EncodePcx(image, layout))) {
    return Fail(kTool, "cannot write " + files[1]);
  }
  return 0;
}

// Goes the other way: read the whole file, decode it, resize it if asked, write the PNG. Of the
// options SplitArgs fills in, only the aspect has a part in this.
int ToPng(const std::vector<std::string>& args) {
  talpa::tools::PrepareOptions o;
  std::vector<std::string> files;
  std::string error;
  if (!SplitArgs(args, o, files, error)) return Fail(kTool, error);
  if (files.size() != 2) return Fail(kTool, "to-png takes INPUT.pcx OUTPUT.png");
  if (talpa::tools::SameFile(files[0], files[1])) {
    return Fail(kTool, "refusing to overwrite the input " + files[0]);
  }
  const auto bytes = talpa::tools::ReadBytes(files[0]);
  if (!bytes) return Fail(kTool, "cannot read " + files[0]);
  talpa::tools::IndexedImage image;
  // The format is chosen from the input's name, so the same bytes under another extension may be
  // decoded differently.
  if (!talpa::tools::DecodePicture(*bytes, talpa::picture::FormatForName(files[0]), image, error)) {
    return Fail(kTool, files[0] + ": " + error);
  }
  if (o.aspect) image = talpa::tools::PreviewWithSquarePixels(image, *o.aspect);
  if (!talpa::tools::WritePngIndexed(image, files[1])) {
    return Fail(kTool, "cannot write " + files[1]);
  }
  return 0;
}

// The modes whose screen a picture shown with H does not cover and whose
// colours 0-15 its palette changes: there the menu, the messages and what
// else is drawn change colour with it. One "hint:" line, or none.
std::string RepaintHintLine(const std::string& name, const talpa::picture::PictureInfo& info,
                            const std::vector<uint8_t>& bytes) {
  const auto look = talpa::LookAtPicture(bytes, talpa::picture::FormatForName(name));
  // Without colours of its own the picture cannot change the screen's, so there is nothing to hint
  // at.
  if (!look || look->colours.empty()) return {};
  std::string modes;
  std::optional<talpa::RepaintedColour> shown;
  int count = 0;
  for (int code = 0; code <= 9; ++code) {
    const int mode = talpa::ModeForCode(code);
    const auto screen = talpa::picture::GraphicsModeShape(mode);
    // The same test as in DescribeInfo, so the hint names only modes that its list contains as
    // well.
    if (!screen || screen->colours < info.colours) continue;
    // A mode is passed over only when the picture fills it both ways. On a 640 x 350 screen, a
    // picture of 640 x 200 leaves rows where other text could change colour.
    if (look->width >= screen->width_px && look->height >= screen->height_px) continue;
    const talpa::PaletteKind kind = talpa::DisplayModeOf(mode).palette;
    const bool ega = kind == talpa::PaletteKind::kEga;
    // Only EGA and the two DAC palette kinds are looked at; modes with another kind are left out
    // of the hint.
    if (!ega && kind != talpa::PaletteKind::kDac16 && kind != talpa::PaletteKind::kDac256) continue;
    const auto repaint = talpa::RepaintsStandardColours(look->colours, ega);
    if (!repaint) continue;
    // The line has room for one repainted colour, so the first mode that has one supplies it,
    // while `modes` and `count` go on to gather the rest.
    if (!shown) shown = repaint;
    modes += (modes.empty() ? "" : ", ") + std::to_string(code);
    ++count;
  }
  // `shown` is set together with the first counted mode, so past this point `count` is at least 1
  // and `modes` is not empty.
  if (!shown) return {};
  return "hint: " +
         talpa::RepaintHint(
             name, *look, *shown,
             std::string(count == 1 ? "the screen of mode " : "the screens of modes ") + modes) +
         "\n";
}

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail(kTool, "info takes FILE");
  const auto bytes = talpa::tools::ReadBytes(args[0]);
  if (!bytes) return Fail(kTool, "cannot read " + args[0]);
  const talpa::picture::PictureInfo info =
      talpa::picture::Describe(*bytes, talpa::picture::FormatForName(args[0]));
  // The description is printed for a picture that cannot be shown too, since it carries the
  // reason.
  std::fputs(talpa::tools::DescribeInfo(args[0], info).c_str(), stdout);
  // The hint is about colours on screen, so it is left out when the picture does not get there. An
  // empty string prints nothing.
  if (info.verdict.Shown()) std::fputs(RepaintHintLine(args[0], info, *bytes).c_str(), stdout);
  // The status follows the verdict, so a script can test a picture without reading the text. A
  // picture shown only in part still gives 0.
  return info.verdict.Shown() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Convert needs a wrapper to fix its `gif` flag; ToPng and Info already have the shape of a
  // handler. The handler's result is the exit status.
  return talpa::tools::RunTool(
      kTool, argc, argv, Usage,
      {{"to-pcx", [](const std::vector<std::string>& a) { return Convert(a, false); }},
       {"to-gif", [](const std::vector<std::string>& a) { return Convert(a, true); }},
       {"to-png", ToPng},
       {"info", Info}});
}
