#pragma once

// Where the map decoders run: on a Loom::RunAsync worker when a slot is
// free, else at once on the calling thread, so a map load never waits for
// a slot that work blocked on the loading thread could be holding.

#include <functional>

void MapRunDecoder(std::function<void()> job);

// Test programs: called at the start of every decoder job, on its thread
// (to hold decoders back and watch a load's progress). Set it only while
// no load runs.
void MapSetDecoderStartHookForTests(std::function<void()> hook);
