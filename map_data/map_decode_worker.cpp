#include "map_data/map_decode_worker.h"

#include <memory>

#include "game_utils/loom.h"

namespace {
std::function<void()> gMapDecoderStartHook;
}  // namespace

void MapSetDecoderStartHookForTests(std::function<void()> hook) { gMapDecoderStartHook = std::move(hook); }

void MapRunDecoder(std::function<void()> job) {
  if (!job) return;
  auto shared = std::make_shared<std::function<void()>>(std::move(job));
  auto run = [shared, hook = gMapDecoderStartHook] {
    if (hook) hook();
    (*shared)();
  };
  if (Loom::TryRunAsync(run)) return;
  run();
}
