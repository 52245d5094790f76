/*
 * Runs map decode jobs through Loom, or on the calling thread when Loom does not take them.
 * MapRunDecodeJob packs decode and its callback into one such job.
 */
#include "map_data/map_decode_worker.h"

#include <exception>
#include <memory>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"

namespace {
std::function<void()> gMapDecoderStartHook;
}  // namespace

void MapSetDecoderStartHookForTests(std::function<void()> hook) { gMapDecoderStartHook = std::move(hook); }

void MapRunDecoder(std::function<void()> job) {
  if (!job) return;
  auto shared = std::make_shared<std::function<void()>>(std::move(job));
  // Copies the hook, so replacing it later leaves this job unchanged.
  auto run = [shared, hook = gMapDecoderStartHook] {
    if (hook) hook();
    (*shared)();
  };
  if (Loom::TryRunAsync(run)) return;
  run();
}

void MapRunDecodeJob(std::string what, std::function<std::shared_ptr<void>()> decode,
                     std::function<void(std::shared_ptr<void>)> done) {
  MapRunDecoder([what = std::move(what), decode = std::move(decode), done = std::move(done)] {
    std::shared_ptr<void> data;
    try {
      data = decode();
    } catch (...) {
      Fun::LogErr(what, ": ", CommonLang::ErrorTextWithCauses(std::current_exception()));
      data = nullptr;
    }
    // Reached after a failed decode too, with null data, on the thread that ran decode.
    if (done) done(std::move(data));
  });
}
