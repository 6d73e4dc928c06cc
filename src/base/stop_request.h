#pragma once
// Whether a stop signal has arrived: the one process-wide value, kept in the
// lowest floor so that a floor's long loops (decoding a sound file of
// hundreds of MB) can give up at once. platform/os/stop_signals.h sets it.

#include <atomic>

namespace talpa {

// Lock-free, so the signal handler may store to it.
inline std::atomic<bool> stop_requested_by_signal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

inline bool StopRequested() {
  return stop_requested_by_signal.load(std::memory_order_relaxed);
}

}  // namespace talpa
