#include "frame/game_app.h"

// The flags are read from worker threads, the socket reader among them,
// and must never fall back to a lock.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<EnumAppState>::is_always_lock_free);
