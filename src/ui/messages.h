#pragma once
// Status line, message boxes, prompts, text entry and the chirp.

#include <string_view>

namespace talpa {

struct Session;

void ShowStatus(Session& s, std::string_view text);
void ClearStatus(Session& s);
void DiscardStatus(Session& s);

void ClearMessageLines(Session& s);
void AddMessageLine(Session& s, std::string_view text);
void MeasureMessages(Session& s);
void OpenMessageBox(Session& s, int x, int y);
void CloseMessageBox(Session& s);

void AcceptOrAbandon(Session& s);
void PromptAccept(Session& s, int x, int y);
void PromptKey(Session& s, int x, int y);
void PromptText(Session& s, int x, int y);
void Chirp(Session& s);

}  // namespace talpa
