#pragma once
// The script reader: buffer, lines, numbers, execution and the per-screen reset.

#include <cstdint>
#include <string_view>

namespace talpa {

struct Session;

void OpenScript(Session& s);
void CloseScript(Session& s);
void ReleaseScriptBuffer(Session& s);
void ReclaimScriptBuffer(Session& s);
void ReadLine(Session& s);
int16_t ReadNumber(Session& s);
void ExecuteLine(Session& s, std::string_view search_phrase);
void RunScript(Session& s, std::string_view search_phrase);
void ResetScreenState(Session& s);

}  // namespace talpa
