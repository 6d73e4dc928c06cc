#pragma once

#include <string>

namespace talpa {

// Text made safe for HTML element content and double-quoted attributes.
std::string HtmlEscaped(const std::string& text);

}  // namespace talpa
