#pragma once
// Find: the word search over every screen of the presentation.

namespace talpa {

struct Session;

void FindPhrase(Session& s);

}  // namespace talpa
