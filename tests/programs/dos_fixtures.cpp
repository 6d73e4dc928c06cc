#include "dos_fixtures.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {
namespace {

bool OnPath(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Creates `file`, writes the tail the program was given (at 80h: its
// length, then the text), closes it and ends.
std::string WriterBody(const std::string& file, const std::string& name_label) {
  return "  mov ah, 3Ch\n"
         "  xor cx, cx\n"
         "  mov dx, " +
         name_label +
         "\n"
         "  int 21h\n"
         "  jc done\n"
         "  mov bx, ax\n"
         "  push es\n"
         "  pop ds\n"  // the tail lies in the program's prefix
         "  mov ah, 40h\n"
         "  xor cx, cx\n"
         "  mov cl, [80h]\n"
         "  mov dx, 81h\n"
         "  int 21h\n"
         "  mov ah, 3Eh\n"
         "  int 21h\n"
         "done:\n"
         "  mov ax, 4C00h\n"
         "  int 21h\n"
         "fname db '" +
         file + "', 0\n";
}

}  // namespace

std::string MissingDosTools() {
  if (!OnPath("nasm")) return "nasm is not installed";
  if (!OnPath("dosbox")) return "dosbox is not installed";
  return "";
}

bool Assemble(const std::string& source, const std::string& out) {
  const std::string asm_path = out + ".asm";
  WriteFile(asm_path, source);
  const RunResult r = RunCommand("/usr/bin/env", {"nasm", "-f", "bin", "-o", out, asm_path});
  ::unlink(asm_path.c_str());
  if (r.exit_code != 0) std::fprintf(stderr, "%s", r.err.c_str());
  return r.exit_code == 0;
}

std::string TailWriterCom(const std::string& file) {
  return "org 100h\n" + WriterBody(file, "fname");
}

std::string TailWriterExe(const std::string& file) {
  // 32 bytes of header (2 paragraphs), no relocations; the code is loaded at
  // CS:0, and DS and ES hold the prefix's segment when it starts.
  return "bits 16\n"
         "  db 'MZ'\n"
         "  dw (image_end - $$) % 512\n"
         "  dw (image_end - $$ + 511) / 512\n"
         "  dw 0, 2, 10h, 0FFFFh\n"
         "  dw 0, 400h\n"  // SS:SP past the code
         "  dw 0, 0, 0\n"  // checksum, IP, CS
         "  dw 1Ch, 0\n"
         "  times 32 - ($ - $$) db 0\n"
         "code:\n"
         "  push cs\n"
         "  pop ds\n" +  // the name lies in the code; the prefix stays in ES
         WriterBody(file, "fname - code") +
         "image_end:\n";
}

std::string EndlessCom() {
  return "org 100h\nforever:\n  jmp forever\n";
}

std::string PrintingCom(const std::string& text) {
  return "org 100h\n  mov ah, 09h\n  mov dx, text\n  int 21h\n  mov ax, 4C00h\n  int 21h\n"
         "text db '" +
         text + "', 13, 10, '$'\n";
}

namespace {

std::vector<int> ProcessesWith(const std::string& text) {
  std::vector<int> pids;
  DIR* proc = ::opendir("/proc");
  if (!proc) return pids;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find(text) != std::string::npos) pids.push_back(std::atoi(e->d_name));
  }
  ::closedir(proc);
  return pids;
}

}  // namespace

int ProcessesMentioning(const std::string& text) {
  return static_cast<int>(ProcessesWith(text).size());
}

int ProcessMentioning(const std::string& text) {
  const std::vector<int> pids = ProcessesWith(text);
  return pids.empty() ? -1 : pids.front();
}

}  // namespace talpa::test
