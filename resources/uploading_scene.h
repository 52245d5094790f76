#pragma once

// The scene set-up with which the older pipeline's start tasks end: the
// object "Main" gets a ResourceUpdater and a Main component, the main-
// thread dispatcher (Loom) is made, "Data" gets a DataMain and "Config" a
// ConfigMain (each added by its registered name, so nothing above this
// layer is named here), and `task` joins the loading queue. A missing
// object or a type that cannot be made is logged and skipped.
//
// Threading: main thread only.

#include <memory>

#include "resources/loading_step.h"

void SetUpUploadingScene(const std::shared_ptr<LegacyLoading::ILoadingTask>& task);
