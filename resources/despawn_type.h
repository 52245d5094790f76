#pragma once

// DespawnType: how a spawned instance is given back (destroyed, parked
// inactive, or parked out of view). One enumeration for the utilities and
// the resource layer.

#include "game_utils/ports/resource_despawn_port.h"

using DespawnType = GameUtils::DespawnType;
