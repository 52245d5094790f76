#pragma once

// The zone operations that items and summons call, gathered in one place:
// each forwards to the zone. Where the zone does not offer an operation
// yet, the function here stands in for it with the smallest behaviour the
// callers need (said at each one).

#include <cstdint>

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class ZoneEvent;
}

namespace CommonAI::Zone::Instance {
class GameEntity;
}

namespace CommonAI::Zone::Instance::ItemsZone {

bool RemoveObject(InstanceZone& zone, InstanceZoneObject& obj);
bool TryPickItem(InstanceZone& zone, InstanceUnit& unit, InstanceItem& item);
void FinishPickItem(InstanceZone& zone, InstanceUnit& unit, InstanceItem& item);
bool IsVisibleAOI(InstanceZone& zone, InstanceZoneObject& src, InstanceZoneObject& dst);
void QueueZoneEvent(InstanceZone& zone, CommonLang::Ref<ZoneEvent> evt, GameEntity* sender);
bool CloseQueueEvent(InstanceZone& zone);
bool IsHalfSync(InstanceZone& zone);
bool SyncPos(InstanceZone& zone);

}  // namespace CommonAI::Zone::Instance::ItemsZone
