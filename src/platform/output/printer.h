#pragma once
// The first parallel port.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

struct Platform;
struct VideoMemory;
class PresentationRoot;

enum class PrinterStatus { kReady, kOutOfPaper, kProblem };
PrinterStatus PrinterPortStatus(Platform& p);
// Appends to --printer FILE, else hands the bytes to the spooler (`lp`) as one
// job per call: give a whole printout at once. False when nothing took them.
bool PrinterWrite(Platform& p, std::string_view bytes);

}  // namespace talpa
