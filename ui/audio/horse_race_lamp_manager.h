#pragma once

// HorseRaceLampManager: a lifecycle component with nothing of its own
// (RegisterAudioComponents registers it).

#include "game_utils/lifecycle_comp.h"

class HorseRaceLampManager final : public LifecycleComp {};
