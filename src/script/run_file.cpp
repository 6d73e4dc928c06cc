// Placeholder until programs and pictures land; replaced by their implementation.
#include "script/run_file.h"

namespace talpa {

bool RunFile(Session&, std::string_view, bool) { return false; }
void ShowPicture(Session&, std::string_view, bool, int, int) {}
void PictureCommand(Session&) {}
void ProgramCommand(Session&, char) {}

}  // namespace talpa
