#pragma once

#include <cstdint>

// The priority of asynchronous requests; it only reaches the engine's
// asynchronous operation.
enum class LoadingPriority : int32_t { Low = 0, Normal = 1, High = 2 };
