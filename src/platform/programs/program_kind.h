#pragma once
// What a program file is: a DOS program, which the DOS emulator runs, or a
// program of the host, which only --programs host or path start.

#include <cstdint>
#include <string>
#include <string_view>

namespace talpa {

enum class ProgramKind { kDos, kHost };

// `file_name` is the name found on disk; `head` its first bytes (at least
// 64 where the file has them); `header_at` reads the bytes a DOS header's
// pointer to a newer header leads to (4 bytes from the offset given).
// A .BAT, a .COM that is no ELF and no "#!" script, and an .EXE whose MZ
// header leads to no PE or NE header (a DOS extender's LE or LX is DOS) are
// DOS programs; anything else is the host's.
template <class ReadAt>
ProgramKind KindOfProgram(std::string_view file_name, std::string_view head, ReadAt header_at);

// The same on the bytes alone (`file` holds the whole file, or its start).
ProgramKind KindOfProgramBytes(std::string_view file_name, std::string_view file);

namespace program_kind_detail {
std::string UpperExtension(std::string_view file_name);
bool IsHostExecutable(std::string_view head);
bool IsMz(std::string_view head);
// The offset of the newer header an MZ header points to; 0 for none.
uint32_t NewHeaderOffset(std::string_view head);
bool IsWindowsHeader(std::string_view signature);
}  // namespace program_kind_detail

template <class ReadAt>
ProgramKind KindOfProgram(std::string_view file_name, std::string_view head, ReadAt header_at) {
  namespace d = program_kind_detail;
  if (d::IsHostExecutable(head)) return ProgramKind::kHost;
  const std::string ext = d::UpperExtension(file_name);
  if (ext == ".BAT" || ext == ".COM") return ProgramKind::kDos;
  if (ext != ".EXE" || !d::IsMz(head)) return ProgramKind::kHost;
  const uint32_t at = d::NewHeaderOffset(head);
  if (at == 0) return ProgramKind::kDos;
  const std::string signature = header_at(at);
  return d::IsWindowsHeader(signature) ? ProgramKind::kHost : ProgramKind::kDos;
}

}  // namespace talpa
