#pragma once

// Classes that the zone's adding, removing and snapshot operations name in
// the zone's header, declared without their definitions.

#include <span>

namespace CommonLang::Vector {
class Vector2;
}

namespace CommonAI::Zone {
class UnitInfo;
class ItemTemplate;
class BuffTemplate;
class SkillTemplate;
class SpellTemplate;
class LaunchSpell;
class AddUnitEvent;
class AddItemEvent;
class SyncObjectsEvent;
class SyncFlagsEvent;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {
class SpellChainLevelInfo;
class InstancePlayer;
}  // namespace CommonAI::Zone::Instance
