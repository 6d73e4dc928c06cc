#pragma once
// Speech through espeak-ng, synthesised in one go into a sound. espeak-ng
// keeps its state per process, so one Speech at a time.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "sound/sound.h"

namespace talpa::sound {

inline constexpr double kMaxSpeechMs = 600'000.0;  // ten minutes per text

class Speech {
 public:
  // Loads espeak-ng with `voice` (empty: English), or says why the library or
  // the voice cannot be had. `data_folder` holds espeak-ng-data where the
  // program carries its own; empty: the library's installed data.
  static Result<std::unique_ptr<Speech>> Open(const std::string& voice,
                                              const std::string& data_folder = {});
  ~Speech() = default;
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // The spoken UTF-8 `text`; empty for text that says nothing.
  Sound Say(std::string_view text);

 private:
  explicit Speech(uint32_t rate_hz) : rate_hz_(rate_hz) {}
  uint32_t rate_hz_;
};

// Text in the DOS code page as UTF-8, for the synthesiser.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace talpa::sound
