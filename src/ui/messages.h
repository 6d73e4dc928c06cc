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
// Geometry of the open box: the character width of message text, the x its
// lines are drawn at (centre or left edge), and the y of line 1..20.
int MessageCharWidth(const Session& s);
int MessageTextX(const Session& s);
int MessageLineY(const Session& s, int line);

void AcceptOrAbandon(Session& s);
void PromptAccept(Session& s, int x, int y);
void PromptKey(Session& s, int x, int y);
void PromptText(Session& s, int x, int y);
void Chirp(Session& s);

}  // namespace talpa
