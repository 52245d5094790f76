#pragma once

// GameClientSpell: the client battle controller's view model of one
// mirrored spell: its motion kind, launch height and the display offsets
// of its HalvoSpellProp. The mirror is held weakly; the one subscription
// Init makes is removed by Dispose, by the next Init and by destruction.
//
// Threading: the thread that steps the layer.

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "zone/data/spell_template.h"
#include "zone/messages/message_bases.h"
#include "zone_client/layer/zone_object.h"
#include "zone_client/spell/zone_spell.h"

namespace HalvoCommon {

class ClientBattlePlay;
class GameClientUnit;
class HalvoSpellProp;

class GameClientSpell : public CommonLang::Object {
 public:
  GameClientSpell() = default;
  ~GameClientSpell() override;
  GameClientSpell(const GameClientSpell&) = delete;
  GameClientSpell& operator=(const GameClientSpell&) = delete;

  // Binds the view model to `zoneObject` and reads the spell's template
  // and properties; an object that is not a spell only gets the event
  // subscription.
  void Init(CommonAIClient::ZoneObject& zoneObject);
  void Dispose();

  // The bound spell, or null once it is gone.
  CommonAIClient::ZoneSpell* zoneSpell() const;
  // `unit` is set and shows its big-skill feature.
  bool IsInFeature() const;

  // Spells take nothing from their object events.
  virtual void onDoEvent(CommonAIClient::ZoneObject&, const CommonAI::Zone::ObjectEvent&) {}

  ClientBattlePlay* client = nullptr;
  CommonAI::Zone::SpellTemplate::MotionType motionType = CommonAI::Zone::SpellTemplate::MotionType::Straight;
  float launchHeight = 0;
  CommonLang::Ref<GameClientUnit> unit;
  float HeightOffset = 0;
  float WidthOffset = 0;
  CommonLang::Ref<HalvoSpellProp> prop;

 private:
  std::weak_ptr<CommonAIClient::ZoneObject> mZoneObject;
  std::weak_ptr<CommonAIClient::ZoneSpell> mZoneSpell;
  uint64_t mDoEventToken = 0;
};

}  // namespace HalvoCommon
