/*
 * Ties a spell view model to its mirrored object: Init replaces any earlier binding, subscribes,
 * then copies the template values into public fields once.
 */
#include "battle_play/game_client_spell.h"

#include "battle_play/game_client_unit.h"
#include "battle_rules/rules/halvo_spell_prop.h"

namespace HalvoCommon {

using CommonAIClient::ZoneObject;
using CommonAIClient::ZoneSpell;

GameClientSpell::~GameClientSpell() { Dispose(); }

void GameClientSpell::Init(ZoneObject& object) {
  // Must come before the resets, since Dispose finds the old object through mZoneObject.
  Dispose();
  mZoneObject.reset();
  mZoneSpell.reset();
  auto held = CommonLang::RefIfHeld(&object);
  if (held == nullptr) return;  // an object on its way out of its layer
  mZoneObject = held;
  auto spell = std::dynamic_pointer_cast<ZoneSpell>(held);
  mZoneSpell = spell;
  mDoEventToken = object.AddOnDoEvent(
      [this](ZoneObject& from, const CommonAI::Zone::ObjectEvent& event) { onDoEvent(from, event); });
  // The subscription above already stands, so other objects still deliver events.
  if (spell == nullptr) return;
  if (spell->Info() != nullptr) {
    motionType = spell->Info()->MType;
    prop = std::dynamic_pointer_cast<HalvoSpellProp>(spell->Info()->Properties);
  }
  launchHeight = spell->LaunchHeight();
  if (prop != nullptr) {
    HeightOffset = prop->HeightOffset;
    WidthOffset = prop->WidthOffset;
  }
}

void GameClientSpell::Dispose() {
  if (auto object = mZoneObject.lock()) object->RemoveOnDoEvent(mDoEventToken);
  // Zeroed so that a later call cannot pass a token already given back.
  mDoEventToken = 0;
}

ZoneSpell* GameClientSpell::zoneSpell() const { return mZoneSpell.lock().get(); }

bool GameClientSpell::IsInFeature() const { return unit != nullptr && unit->IsFeature; }

}  // namespace HalvoCommon
