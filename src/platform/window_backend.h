#pragma once
// The window backend (SDL2): the default.

#include <memory>

#include "platform/backend.h"
#include "platform/options.h"

namespace talpa {

std::unique_ptr<Backend> MakeWindowBackend(const Options& options);

}  // namespace talpa
