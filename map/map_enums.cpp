/*
 * Names map kinds with string literals, so the returned view stays valid for the whole run.
 */
#include "map/map_enums.h"

std::string_view MapTypeEnumName(MapTypeEnum type) noexcept {
  switch (type) {
    case MapTypeEnum::None: return "None";
    case MapTypeEnum::PlayerHome: return "PlayerHome";
    case MapTypeEnum::PlayerStage: return "PlayerStage";
    case MapTypeEnum::Alliance: return "Alliance";
    case MapTypeEnum::World: return "World";
    case MapTypeEnum::KVKWorld: return "KVKWorld";
  }
  // Reached by a value outside the listed kinds.
  return "Unknown";
}
