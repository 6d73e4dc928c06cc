#pragma once
// The window backend (SDL2): the default.

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/options.h"

namespace talpa {

std::unique_ptr<Backend> MakeWindowBackend(const Options& options);

// The first free screenshot name in `dir`: talpa-0001.png, talpa-0002.png, ...
// Empty when all 9999 are taken.
std::string NextScreenshotPath(const std::string& dir);

}  // namespace talpa
