/*
 * Places a spell at its launch point and moves it one straight step at a time. The step asks the
 * scene's MoveToBlockMap first and changes the position when that does not answer true.
 */
#include "battle_rules/scenes/map_battle_spell.h"

#include "base/math/math_wrapper.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "zone/data/spell_template.h"

namespace HalvoCommon {

namespace Zone = CommonAI::Zone;

MapBattleSpell::MapBattleSpell(Zone::Instance::InstanceZone& zone, CommonLang::Ref<Zone::SpellTemplate> data,
                               CommonLang::Ref<Zone::LaunchSpell> launch, Zone::Instance::InstanceUnit* launcher,
                               Zone::Instance::InstanceZoneObject* sender)
    : ScaledBattleSpell(zone, std::move(data), std::move(launch), launcher, sender) {}

bool MapBattleSpell::flyToStraight(float direction, float speedSEC, int32_t intervalMS) {
  // The speed is per second and the interval in milliseconds: speed 6 over 50 ms gives a step of
  // 0.3.
  const float d = static_cast<float>(intervalMS) * speedSEC / 1000.0f;
  const float dx = static_cast<float>(CommonLang::MathCos(direction) * static_cast<double>(d));
  const float dy = static_cast<float>(CommonLang::MathSin(direction) * static_cast<double>(d));
  float ox = 0;
  float oy = 0;
  MapBattleScene* scene = MapScene();
  if (scene != nullptr && scene->MoveToBlockMap(X(), Y(), X() + dx, Y() + dy, ox, oy)) return true;
  setPos(X() + dx, Y() + dy);
  return false;
}

void MapBattleSpell::onAdded() {
  if (mInfo == nullptr) return;
  // Runs before setPos, which reads mStartPos; a spell without mInfo is not placed here.
  PlaceStart(BeginLaunch(), false);
  setPos(mStartPos.x, mStartPos.y, LaunchHeightZ());
}

}  // namespace HalvoCommon
