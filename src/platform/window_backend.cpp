// Placeholder until the window backend lands: no window can be opened.
#include "platform/window_backend.h"

namespace talpa {

std::unique_ptr<Backend> MakeWindowBackend(const Options&) { return nullptr; }

}  // namespace talpa
