/*
 * Tells DOS programs from host programs by extension and first bytes. The header's template asks
 * these helpers in turn, and bytes beyond the head are read only for an .EXE whose MZ header
 * points to a newer one.
 */
#include "platform/programs/program_kind.h"

#include <cctype>
#include <cstdint>

namespace talpa {
namespace program_kind_detail {

namespace {

// Read whatever the relocation table's offset says, as the loaders of
// Windows do: a DOS program's bytes there lead nowhere that says PE or NE.
constexpr std::size_t kNewHeaderPointerAt = 0x3C;

uint32_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < width; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace

// The extension with its dot, in capitals: "bin/play.exe" gives ".EXE". The folders are cut off
// first, so "v1.2/play" gives "" and not ".2/PLAY".
std::string UpperExtension(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  const std::string_view base =
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  std::string ext(dot == std::string_view::npos ? std::string_view() : base.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

bool IsHostExecutable(std::string_view head) {
  return head.substr(0, 4) ==
             "\x7f"
             "ELF" ||
         head.substr(0, 2) == "#!";
}

bool IsMz(std::string_view head) {
  return head.size() >= 2 && (head.substr(0, 2) == "MZ" || head.substr(0, 2) == "ZM");
}

uint32_t NewHeaderOffset(std::string_view head) {
  // The pointer's four bytes end at 0x3C + 4 = 64, so a shorter head counts as pointing nowhere.
  if (head.size() < kNewHeaderPointerAt + 4) return 0;
  return Little(head, kNewHeaderPointerAt, 4);
}

bool IsWindowsHeader(std::string_view signature) {
  // The length 4 keeps the two zero bytes, at which the plain literal would end.
  return signature.substr(0, 4) == std::string_view("PE\0\0", 4) || signature.substr(0, 2) == "NE";
}

}  // namespace program_kind_detail

ProgramKind KindOfProgramBytes(std::string_view file_name, std::string_view file) {
  return KindOfProgram(file_name, file, [file](uint32_t at) {
    // An offset past the end gives an empty signature, which leaves the program a DOS one; substr
    // would throw there.
    return at < file.size() ? std::string(file.substr(at, 4)) : std::string();
  });
}

}  // namespace talpa
