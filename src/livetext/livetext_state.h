#pragma once
// State of the Live Text viewer (filled in by the viewer's implementation).

namespace talpa {

struct LiveTextState {};

}  // namespace talpa
