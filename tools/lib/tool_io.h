#pragma once
// Small helpers shared by the authoring tools.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talpa::tools {

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// True when both paths name the same existing file (so an output would
// overwrite an input).
bool SameFile(const std::string& a, const std::string& b);
// Prints "TOOL: message" on stderr and returns 1, for `return Fail(...)`.
int Fail(const std::string& tool, const std::string& message);

// The commands of a tool: name to handler of the remaining arguments.
using ToolCommands =
    std::map<std::string, std::function<int(const std::vector<std::string>& args)>>;
// `TOOL COMMAND ARGS...`: no arguments prints the usage (status 2), --help
// prints it (status 0), an unknown command fails with one line.
int RunTool(const std::string& tool, int argc, char** argv, void (*usage)(),
            const ToolCommands& commands);

}  // namespace talpa::tools
