// The system's espeak-ng-data is where the library was built to look.
#include "platform/os/speech_data.h"

namespace talpa::os {

std::optional<std::string> SpeechDataFolder() {
  return std::nullopt;
}

}  // namespace talpa::os
