// Placeholder until navigation lands; replaced by its implementation.
#include "navigation/presentation.h"

namespace talpa {

void RunPresentation(Session&, std::string_view) {}

}  // namespace talpa
