#pragma once
// DOS programs for the tests, assembled by nasm when a test runs, and the
// tools a DOS run needs.

#include <string>

namespace talpa::test {

// nasm and the DOS emulator are installed; else the reason to skip.
std::string MissingDosTools();
// Assembles `source` into `out`; false (with nasm's words on stderr) when it fails.
bool Assemble(const std::string& source, const std::string& out);

// A .COM that writes its command tail into `file` (an 8.3 name) of the
// current directory.
std::string TailWriterCom(const std::string& file);
// The same as an MZ .EXE, its header written out byte by byte.
std::string TailWriterExe(const std::string& file);
// A .COM that never ends.
std::string EndlessCom();
// A .COM that prints `text` (no `$` in it) and a line end on its standard output.
std::string PrintingCom(const std::string& text);

// The processes whose command line holds `text` (emulators of one test).
int ProcessesMentioning(const std::string& text);
// The first such process; -1 when there is none.
int ProcessMentioning(const std::string& text);

}  // namespace talpa::test
