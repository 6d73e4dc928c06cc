// talpa-scramble: makes scrambled Live Text files and turns them back into text.

#include <cstdio>
#include <string>
#include <vector>

#include "lib/tool_io.h"
#include "livetext/scramble.h"

namespace {

constexpr const char* kTool = "talpa-scramble";

void Usage() {
  // The marker, offset and special bytes are filled in from the scheme's constants, so this text
  // follows any change to them. The arguments must stay in the order of the format's placeholders.
  std::printf(
      "Usage: talpa-scramble scramble INPUT.TXT OUTPUT.TXT\n"
      "       talpa-scramble unscramble INPUT.TXT OUTPUT.TXT\n"
      "\n"
      "scramble    writes INPUT as a scrambled Live Text file, which the viewer\n"
      "            shows, searches and prints as plain text.\n"
      "unscramble  writes the plain text of a scrambled file.\n"
      "\n"
      "The scheme: the file starts with the two bytes 0x%02X 0x%02X. CR and LF stay\n"
      "as they are; every other byte is stored as the plain byte plus %u\n"
      "(modulo 256). The plain characters '%c', '%c' and '%c' would become LF, CR and\n"
      "the DOS end-of-file byte, so they are stored as the forms of the bytes\n"
      "0x%02X, 0x%02X and 0x%02X, which therefore cannot appear in a plain text\n"
      "(such a file is refused).\n"
      "\n"
      "An output that names the input file is refused.\n",
      talpa::kScrambleMarker0, talpa::kScrambleMarker1, talpa::kScrambleOffset,
      talpa::kScrambleReplacements[0], talpa::kScrambleReplacements[1],
      talpa::kScrambleReplacements[2], talpa::kScrambleStandIns[0], talpa::kScrambleStandIns[1],
      talpa::kScrambleStandIns[2]);
}

}  // namespace

int main(int argc, char** argv) {
  using talpa::tools::Fail;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Usage();
    return 0;
  }
  // Both commands take exactly two paths, so one test covers them; running without arguments also
  // ends here, with status 1.
  if (args.size() != 3 || (args[0] != "scramble" && args[0] != "unscramble")) {
    return Fail(kTool, "expected: scramble|unscramble INPUT OUTPUT (see --help)");
  }
  const std::string& input = args[1];
  const std::string& output = args[2];
  // Equal names are refused even if no such file exists; SameFile adds different spellings and
  // links that lead to one file.
  if (input == output || talpa::tools::SameFile(input, output)) {
    return Fail(kTool, "output " + output + " is the input; refusing to overwrite it");
  }
  const auto bytes = talpa::tools::ReadBytes(input);
  if (!bytes) return Fail(kTool, "cannot read " + input);
  // A view into `bytes`, not a copy, so `bytes` must outlive it.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());

  std::optional<std::string> result;
  if (args[0] == "scramble") {
    // Scrambling twice would need two passes to undo, so marked input is refused.
    if (talpa::HasScrambleMarker(text)) return Fail(kTool, input + " is already scrambled");
    std::size_t bad = 0;
    result = talpa::ScrambleText(text, &bad);
    if (!result) {
      char detail[96];
      // `bad` is the offset that ScrambleText reports on failure. The longest text, with a
      // 20-digit offset, has 62 characters and fits the buffer.
      std::snprintf(detail, sizeof detail, ": byte 0x%02X at offset %zu cannot be scrambled",
                    static_cast<unsigned>((*bytes)[bad]), bad);
      return Fail(kTool, input + detail);
    }
  } else {
    result = talpa::DescrambleText(text);
    if (!result) return Fail(kTool, input + " is not a scrambled file (no 0xD1 0xD3 at its start)");
  }
  // Both commands write here, only once a result exists, so a refused input leaves an existing
  // output untouched.
  if (!talpa::tools::WriteBytes(output, std::vector<uint8_t>(result->begin(), result->end()))) {
    return Fail(kTool, "cannot write " + output);
  }
  return 0;
}
