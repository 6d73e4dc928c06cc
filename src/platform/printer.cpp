// The first parallel port: --printer FILE takes the raw bytes, otherwise the
// system's printer does; the status comes from that target or
// from --printer-status.

#include <cstdio>
#include <string>

#include "platform/os.h"
#include "platform/platform.h"

namespace talpa {
namespace {

bool AppendToFile(const std::string& path, std::string_view bytes) {
  os::File f = os::OpenFile(path, "ab");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  return std::fclose(f.release()) == 0 && ok;
}

}  // namespace

PrinterStatus PrinterPortStatus(Platform& p) {
  switch (p.options.printer_status) {
    case PrinterStatusOverride::kReady:
      return PrinterStatus::kReady;
    case PrinterStatusOverride::kPaper:
      return PrinterStatus::kOutOfPaper;
    case PrinterStatusOverride::kProblem:
      return PrinterStatus::kProblem;
    case PrinterStatusOverride::kNone:
      break;
  }
  if (!p.options.printer_path.empty()) {
    return os::CanWriteFile(p.options.printer_path) ? PrinterStatus::kReady
                                                    : PrinterStatus::kProblem;
  }
  if (os::SystemPrinterReady()) return PrinterStatus::kReady;
  return PrinterStatus::kProblem;
}

bool PrinterWrite(Platform& p, std::string_view bytes) {
  if (!p.options.printer_path.empty()) return AppendToFile(p.options.printer_path, bytes);
  if (bytes.empty()) return true;
  return os::PrintRawJob(bytes);
}

}  // namespace talpa
