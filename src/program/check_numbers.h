#pragma once
// --check's reading of a command line's numbers, the way the player reads
// them: too few for the command's form, a text where a number belongs, a
// value the command cannot use in the mode the screen is in, and mode
// switches the chosen adapter cannot make.

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform_config.h"

namespace talpa {

struct NumberCheck {
  Adapter adapter = Adapter::kSvga;
  int mode = 0;  // the kit mode the screen is in, 0 while not known
};

using Finding = std::function<void(const std::string& what)>;

// Checks one script line (its first 100 characters) and follows its mode
// switch in `state`.
void CheckLineNumbers(std::string_view line, NumberCheck& state, const Finding& report);

}  // namespace talpa
