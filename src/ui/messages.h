#pragma once
// Status line, message boxes, prompts, text entry and the chirp.

#include <string_view>

namespace talpa {

struct UiSession;

void ShowStatus(UiSession& s, std::string_view text);
void ClearStatus(UiSession& s);
void DiscardStatus(UiSession& s);

void ClearMessageLines(UiSession& s);
void AddMessageLine(UiSession& s, std::string_view text);
void MeasureMessages(UiSession& s);
void OpenMessageBox(UiSession& s, int x, int y);
void CloseMessageBox(UiSession& s);
// Geometry of the open box: the character width of message text, the x its
// lines are drawn at (centre or left edge), and the y of line 1..20.
int MessageCharWidth(const UiSession& s);
int MessageTextX(const UiSession& s);
int MessageLineY(const UiSession& s, int line);

void AcceptOrAbandon(UiSession& s);
void PromptAccept(UiSession& s, int x, int y);
void PromptKey(UiSession& s, int x, int y);
void PromptText(UiSession& s, int x, int y);
void Chirp(UiSession& s);

}  // namespace talpa
