#pragma once

// The engine's own unit kinds by the template's unit type: player, pet,
// summon, building, scripted (manual), trigger unit, neutral (nature), and
// a guard for every other type. Used by the default factory and by the
// zone when the installed factory leaves the choice to it.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class UnitInfo;
}

namespace CommonAI::Zone::Instance {

// REQUIRES: `info` is not null.
CommonLang::Ref<InstanceUnit> CreateDefaultUnit(InstanceZone& zone,
                                                const CommonLang::Ref<UnitInfo>& info,
                                                const CommonLang::Str& name, uint8_t force,
                                                int32_t level);

}  // namespace CommonAI::Zone::Instance
