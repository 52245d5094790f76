#pragma once

// Where the map decoders run: on a Loom::RunAsync worker when a slot is
// free, else at once on the calling thread, so a map load never waits for
// a slot that work blocked on the loading thread could be holding.

#include <functional>
#include <memory>
#include <string>

void MapRunDecoder(std::function<void()> job);

// Runs `decode` as a decoder job and calls `done` there exactly once: with
// its result, or with null after logging the failure under `what`.
void MapRunDecodeJob(std::string what, std::function<std::shared_ptr<void>()> decode,
                     std::function<void(std::shared_ptr<void>)> done);
template <class T>
void MapRunDecodeJob(std::string what, std::function<std::shared_ptr<T>()> decode,
                     std::function<void(std::shared_ptr<T>)> done) {
  MapRunDecodeJob(
      std::move(what), [decode = std::move(decode)]() -> std::shared_ptr<void> { return decode(); },
      [done = std::move(done)](std::shared_ptr<void> data) {
        if (done) done(std::static_pointer_cast<T>(std::move(data)));
      });
}

// Test programs: called at the start of every decoder job, on its thread
// (to hold decoders back and watch a load's progress). Set it only while
// no load runs.
void MapSetDecoderStartHookForTests(std::function<void()> hook);
