// The system's printer on Windows: the default printer, given raw bytes.

#include <windows.h>
// after windows.h
#include <winspool.h>

#include <vector>

#include "platform/os.h"
#include "platform/windows/utf16.h"

namespace talpa::os {
namespace {

std::optional<std::wstring> DefaultPrinter() {
  DWORD n = 0;
  GetDefaultPrinterW(nullptr, &n);
  if (n == 0) return std::nullopt;
  std::wstring name(n, L'\0');
  if (!GetDefaultPrinterW(name.data(), &n)) return std::nullopt;
  name.resize(n > 0 ? n - 1 : 0);
  return name;
}

}  // namespace

bool SystemPrinterReady() {
  auto name = DefaultPrinter();
  if (!name) return false;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name->data(), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

bool PrintRawJob(std::string_view bytes) {
  auto name = DefaultPrinter();
  if (!name) return false;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name->data(), &printer, nullptr)) return false;
  // RAW: the bytes reach the printer as the program wrote them, as through
  // the parallel port, with no driver between.
  std::wstring doc_name = L"TALPA";
  std::wstring data_type = L"RAW";
  DOC_INFO_1W doc{doc_name.data(), nullptr, data_type.data()};
  bool ok = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) != 0;
  if (ok) {
    ok = StartPagePrinter(printer) != 0;
    while (ok && !bytes.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 16));
      ok = WritePrinter(printer, const_cast<char*>(bytes.data()), chunk, &written) && written > 0;
      bytes.remove_prefix(written);
    }
    ok = EndPagePrinter(printer) && ok;
    ok = EndDocPrinter(printer) && ok;
  }
  ClosePrinter(printer);
  return ok;
}

}  // namespace talpa::os
