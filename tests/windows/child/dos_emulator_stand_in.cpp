// A DOS emulator for the tests under Wine, where no Windows DOSBox is to be
// had. It records what it was given beside itself: args.txt (its arguments,
// one a line) and conf.txt (the file after -conf). Then it plays the
// [autoexec] part as a DOS program would: the command line goes into RAN.TXT
// of the folder mounted as C: (below the folder "cd" names). A command that
// names LOOP never ends, and starts a copy of itself that never ends either,
// so that a test sees the whole job go. It exits with 3: a program's own
// code, which is no DOS error.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
  const int len = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(len > 0 ? len - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), len, nullptr, nullptr);
  return out;
}

// The configuration's folders as DOSBox 0.74 reads them: in the ANSI code
// page, through the narrow calls.
std::wstring FromAnsi(const std::string& text) {
  const int len = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(len > 0 ? len - 1 : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), len);
  return out;
}

std::wstring OwnFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), 32768));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::string ReadAll(const std::wstring& path) {
  std::string text;
  FILE* in = _wfopen(path.c_str(), L"rb");
  if (!in) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  std::fclose(in);
  return text;
}

void WriteAll(const std::wstring& path, const std::string& text) {
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

[[noreturn]] void Forever() {
  for (;;) Sleep(1000);
}

}  // namespace

int main() {
  int n = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!args) return 1;
  if (n == 2 && std::wstring(args[1]) == L"--forever") Forever();
  const std::wstring here = OwnFolder();
  std::string listed;
  std::wstring conf;
  for (int i = 1; i < n; ++i) {
    listed += Utf8(args[i]) + "\n";
    if (std::wstring(args[i]) == L"-conf" && i + 1 < n) conf = args[i + 1];
  }
  WriteAll(here + L"args.txt", listed);
  const std::string text = ReadAll(conf);
  WriteAll(here + L"conf.txt", text);

  std::vector<std::string> lines;
  bool autoexec = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[autoexec]") {
      autoexec = true;
    } else if (autoexec) {
      lines.push_back(line);
    }
  }
  std::string c_folder, below, command;
  for (const std::string& line : lines) {
    if (line.starts_with("mount c \"") && line.size() > 10) {
      c_folder = line.substr(9, line.size() - 10);
    } else if (line.starts_with("cd \\")) {
      below = line.substr(4);
    } else if (!line.starts_with("mount ") && line != "c:" && line != "exit" && command.empty()) {
      // A batch file's line: "%%" is one "%".
      for (std::size_t i = 0; i < line.size(); ++i) {
        command += line[i];
        if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
      }
    }
  }
  if (command.find("LOOP") != std::string::npos) {
    std::wstring line = L"\"" + std::wstring(args[0]) + L"\" --forever";
    STARTUPINFOW info{};
    info.cb = sizeof info;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(args[0], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &info,
                       &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    Forever();
  }
  if (!c_folder.empty()) {
    std::wstring folder = FromAnsi(c_folder);
    if (folder.back() != L'\\') folder += L'\\';
    if (!below.empty()) folder += FromAnsi(below) + L"\\";
    WriteAll(folder + L"RAN.TXT", command + "\n");
  }
  LocalFree(args);
  return 3;
}
