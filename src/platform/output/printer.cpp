// The first parallel port: --printer FILE takes the raw bytes, otherwise the
// system's printer does; the status comes from that target or
// from --printer-status.

#include <string>

#include "platform/os/os.h"
#include "platform/output/printer.h"
#include "platform/platform.h"

namespace talpa {

PrinterStatus PrinterPortStatus(Platform& p) {
  switch (p.config.printer_status) {
    case PrinterStatusOverride::kReady:
      return PrinterStatus::kReady;
    case PrinterStatusOverride::kPaper:
      return PrinterStatus::kOutOfPaper;
    case PrinterStatusOverride::kProblem:
      return PrinterStatus::kProblem;
    case PrinterStatusOverride::kNone:
      break;
  }
  if (!p.config.printer_path.empty()) {
    return os::CanWriteFile(p.config.printer_path) ? PrinterStatus::kReady
                                                   : PrinterStatus::kProblem;
  }
  if (os::SystemPrinterReady()) return PrinterStatus::kReady;
  return PrinterStatus::kProblem;
}

bool PrinterWrite(Platform& p, std::string_view bytes) {
  if (!p.config.printer_path.empty()) {
    if (os::AppendWholly(p.config.printer_path, bytes)) return true;
    if (!p.printer_failure_told) {
      PrintWarning("cannot write the printer file " + p.config.printer_path);
      p.printer_failure_told = true;
    }
    return false;
  }
  if (bytes.empty()) return true;
  return os::PrintRawJob(bytes);
}

}  // namespace talpa
