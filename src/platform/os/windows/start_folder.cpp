// A desktop start without a presentation named: the user picks the
// presentation's folder. (A folder or zip dropped on the program is its
// first parameter, played as any FIRST.)

#include <windows.h>
// after windows.h
#include <shobjidl.h>

#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/dos_path.h"

namespace talpa::os {
namespace {

constexpr std::string_view kDefaultList = "talpa.cfg";

bool HasDefaultList() {
  return IsRegularFile(ResolveDosPath(kDefaultList));
}

// The Windows folder dialog; nothing when cancelled or unavailable.
std::optional<std::wstring> PickFolder() {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::optional<std::wstring> chosen;
  IFileOpenDialog* dialog = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog)))) {
    DWORD flags = 0;
    dialog->GetOptions(&flags);
    dialog->SetOptions(flags | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(L"TALPA: choose the folder of a presentation (with talpa.cfg)");
    IShellItem* item = nullptr;
    if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item))) {
      PWSTR path = nullptr;
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) chosen = path;
      CoTaskMemFree(path);
      item->Release();
    }
    dialog->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return chosen;
}

}  // namespace

bool PickPresentationFolder() {
  if (HasDefaultList()) return false;
  while (const auto folder = PickFolder()) {
    if (SetCurrentDirectoryW(folder->c_str()) && HasDefaultList()) return true;
    const std::wstring text = L"There is no talpa.cfg in\n" + *folder +
                              L"\n\nChoose the folder that holds the presentation.";
    if (MessageBoxW(nullptr, text.c_str(), L"TALPA", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
      break;
    }
  }
  return false;
}

}  // namespace talpa::os
