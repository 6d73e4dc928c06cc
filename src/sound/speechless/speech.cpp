// A build without espeak-ng (the Windows one): `i` speaks nothing, as a
// speech library that cannot be loaded.
#include "sound/speech.h"

namespace talpa::sound {

std::unique_ptr<Speech> Speech::Open(const std::string&, std::string* error) {
  if (error) *error = "speech is not part of this build of TALPA";
  return nullptr;
}

Sound Speech::Say(std::string_view) {
  return {};
}

}  // namespace talpa::sound
