#include "map_data/map_decode_worker.h"

#include "game_utils/loom.h"

void MapRunDecoder(std::function<void()> job) {
  if (!job) return;
  // TryRunAsync moves from the action only when it starts it.
  auto shared = std::make_shared<std::function<void()>>(std::move(job));
  if (Loom::TryRunAsync([shared] { (*shared)(); })) return;
  (*shared)();
}
