/*
 * Gives the tools their file reading and writing, their error line and their command dispatch.
 * RunTool looks up the first argument in the command map and hands the rest to the handler, whose
 * return value becomes the tool's status.
 */
#include "lib/tool_io.h"

#include <cstdio>
#include <filesystem>

#include "platform/os/file_system.h"
#include "platform/output/terminal_text.h"

namespace talpa::tools {

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  const auto bytes = ReadWholeFile(path, kLargestDosFile);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteWholeFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // An output that does not exist yet gives false. So does an error while comparing, since both
  // calls report through `ec` instead of throwing.
  return std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

int Fail(const std::string& tool, const std::string& message) {
  WriteUserLine(tool, message);
  return 1;
}

int RunTool(const std::string& tool, int argc, char** argv, void (*usage)(),
            const ToolCommands& commands) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    usage();
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    usage();
    return 0;
  }
  const auto it = commands.find(args[0]);
  if (it == commands.end()) return Fail(tool, "unknown command '" + args[0] + "' (try --help)");
  // The handler sees only its own arguments, without the command name.
  args.erase(args.begin());
  return it->second(args);
}

}  // namespace talpa::tools
