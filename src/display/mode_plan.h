#pragma once
// Where a request for a video mode ends: the adapter's modes and the
// fall-backs of lesser adapters, without switching anything, so that the
// switch itself and --check decide alike.

#include "platform/platform_config.h"

namespace talpa {

struct ModePlan {
  int mode = 0;                  // the mode that would be set
  bool possible = false;         // false: the request changes nothing
  bool fell_back = false;        // a lesser mode than the one asked for
  bool no_svga = false;          // an SVGA mode without an SVGA chipset
  bool hercules_locked = false;  // from Hercules graphics only text can follow
};

// The plan for asking `mode` while `current` is set on `adapter`; a request
// for the current mode is possible and sets nothing new.
ModePlan PlanModeSwitch(int current, int mode, Adapter adapter);

}  // namespace talpa
