#pragma once
// Video mode selection with its fall-backs, and the colour scheme.

#include <cstdint>

namespace talpa {

struct Session;

bool SetVideoMode(Session& s, int mode);
int ModeForCode(int code);
void SetColorScheme(Session& s);
void RestoreModePalette(Session& s);
int ImageRowBytes(const Session& s, int pixels);

}  // namespace talpa
