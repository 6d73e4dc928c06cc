// Placeholder until Find lands; replaced by its implementation.
#include "navigation/find.h"

namespace talpa {

void FindPhrase(Session&) {}

}  // namespace talpa
