#pragma once

// Where the map decoders run: on a Loom::RunAsync worker when a slot is
// free, else at once on the calling thread, so a map load never waits for
// a slot that work blocked on the loading thread could be holding.

#include <functional>

void MapRunDecoder(std::function<void()> job);
