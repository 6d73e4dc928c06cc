#pragma once
// The script reader: buffer, lines, numbers, execution and the per-screen reset.

#include <cstdint>
#include <string_view>

namespace talpa {

struct ScriptSession;

void OpenScript(ScriptSession& s);
void CloseScript(ScriptSession& s);
void ReleaseScriptBuffer(ScriptSession& s);
void ReclaimScriptBuffer(ScriptSession& s);
void ReadLine(ScriptSession& s);
int16_t ReadNumber(ScriptSession& s);
void ExecuteLine(ScriptSession& s, std::string_view search_phrase);
void RunScript(ScriptSession& s, std::string_view search_phrase);
void ResetScreenState(ScriptSession& s);

}  // namespace talpa
