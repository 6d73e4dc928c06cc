// The system's printer on Windows: the default printer, given raw bytes.

#include <windows.h>
// after windows.h
#include <winspool.h>

#include <algorithm>
#include <vector>

#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {
namespace {

std::optional<std::wstring> DefaultPrinter() {
  DWORD n = 0;
  // Called without a buffer only to learn the size, terminating null included. It stays 0 when
  // there is no default printer.
  GetDefaultPrinterW(nullptr, &n);
  if (n == 0) return std::nullopt;
  std::wstring name(n, L'\0');
  if (!GetDefaultPrinterW(name.data(), &n)) return std::nullopt;
  name.resize(n > 0 ? n - 1 : 0);
  return name;
}

}  // namespace

// Either all the bytes are added or, as far as the system allows, the file is cut back to its
// earlier length. The file is created if missing, and CanWriteFile first refuses device names and
// folders.
bool AppendWholly(const std::string& path, std::string_view bytes) {
  if (!CanWriteFile(path)) return false;
  const HANDLE h =
      CreateFileW(WidePath(path).c_str(), FILE_APPEND_DATA | GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER before{};
  const bool sized = GetFileSizeEx(h, &before);
  LARGE_INTEGER end{};
  // GENERIC_WRITE, needed for cutting the file back, also lets writes land at the file pointer, so
  // it has to be moved to the end first.
  bool ok = SetFilePointerEx(h, LARGE_INTEGER{}, &end, FILE_END);
  std::string_view rest = bytes;
  while (ok && !rest.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 20));
    ok = WriteFile(h, rest.data(), chunk, &written, nullptr) && written > 0;
    rest.remove_prefix(written);
  }
  // If 40 of 90 bytes reached a file of 100, it shrinks from 140 back to 100. Without a known
  // earlier size nothing is cut.
  if (!ok && sized && SetFilePointerEx(h, before, nullptr, FILE_BEGIN)) SetEndOfFile(h);
  return CloseHandle(h) && ok;
}

// Ready means that a default printer is set and can be opened; paper and power are not asked
// about.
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
  // Level 1 tells the spooler that doc is a DOC_INFO_1W. The result is the job's number, and 0
  // means failure.
  bool ok = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) != 0;
  if (ok) {
    ok = StartPagePrinter(printer) != 0;
    while (ok && !bytes.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 16));
      ok = WritePrinter(printer, const_cast<char*>(bytes.data()), chunk, &written) && written > 0;
      bytes.remove_prefix(written);
    }
    // The page and the document are ended even after a failed write, in the reverse order of their
    // start, and a failure in either makes the whole job count as failed.
    ok = EndPagePrinter(printer) && ok;
    ok = EndDocPrinter(printer) && ok;
  }
  ClosePrinter(printer);
  return ok;
}

}  // namespace talpa::os
