#pragma once
// Video mode selection with its fall-backs, and the colour scheme.

#include <cstdint>

namespace talpa {

struct DisplaySession;

bool SetVideoMode(DisplaySession& s, int mode);
int ModeForCode(int code);
void SetColorScheme(DisplaySession& s);
void RestoreModePalette(DisplaySession& s);
int ImageRowBytes(const DisplaySession& s, int pixels);

}  // namespace talpa
