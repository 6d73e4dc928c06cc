#pragma once
// How many processor cores this process may run on.

namespace talpa {

// At least 1.
unsigned UsableCores();

}  // namespace talpa
