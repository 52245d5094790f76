/*
 * Turns a zone object's position and direction into what the battle view draws: scene coordinates,
 * rotation and a left or right side. Values are computed from the held object on each call, and
 * without one the coordinates and direction fall back to zero. The file also holds the shared
 * routine that logs a failed event handler.
 */
#include "battle_view/base_de.h"

#include <string>

#include "base/lang/exceptions.h"
#include "battle_view/display_wrappers_internal.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/placement_math.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace BattleViewInternal {

// Must be called from inside a catch block: the bare throw below rethrows the current exception to
// find its type, and with none active it ends the program.
void LogHandlerFault(std::string_view owner, std::string_view event) {
  std::string text = std::string(owner) + "." + std::string(event) + " handler failed: ";
  try {
    throw;
  } catch (const CommonLang::Exception& e) {
    text += std::string(e.KindName()) + ": " + e.Message();
  } catch (const std::exception& e) {
    text += e.what();
  } catch (...) {
    text += "unknown exception";
  }
  Platform::Engine::EngineLog::Error(text);
}

}  // namespace BattleViewInternal

using CommonAIClient::ZoneObject;
using CommonAIClient::ZoneSpell;
using CommonAIClient::ZoneUnit;

namespace {

// The engine's degree factor of zone directions.
constexpr float kRadToDegree = 57.295776f;
// The half turn of the spell facing rule, in single precision.
constexpr float kHalfPi = 1.5707964f;
// Sender chains are short; the bound only keeps a corrupt chain finite.
constexpr int32_t kMaxSenderHops = 64;

}  // namespace

void BaseDE::Init(const CommonLang::Ref<ZoneObject>& object) { mZoneObject = object; }

float BaseDE::X() const {
  if (mZoneObject == nullptr) return 0;
  // Scales around x = 15, which stays fixed. With AspectScale 0.5, zone X 25 gives 7.5 + 12.5 =
  // 20.
  return (1 - AspectScale) * 15 + mZoneObject->X() * AspectScale;
}

float BaseDE::Y() const { return mZoneObject != nullptr ? mZoneObject->Z() : 0; }

float BaseDE::Z() const { return mZoneObject != nullptr ? mZoneObject->Z() : 0; }

BaseDE::Vector3 BaseDE::Position() {
  if (mZoneObject == nullptr) {
    position = {};
    return position;
  }
  // Zone Z becomes the height and zone Y the depth, reversed: zone Y 5 gives 15.
  position = {X(), Y(), 20 - mZoneObject->Y()};
  return position;
}

float BaseDE::ZoneDirection() const { return mZoneObject != nullptr ? mZoneObject->Direction() : 0; }

// Direction 0 gives 90 degrees, and pi gives about 270.
BaseDE::Vector3 BaseDE::Rotate() const { return {0, ZoneDirection() * kRadToDegree + 90, 0}; }

BaseDE::Quaternion BaseDE::Rotation() const { return Platform::Engine::QuaternionFromEuler(Rotate()); }

int32_t BaseDE::FaceTo() const { return FaceToOf(mZoneObject.get(), ZoneDirection()); }

int32_t BaseDE::FaceToOf(const ZoneObject* object, float d) {
  if (d >= -1.57f && d <= 1.57f) return 0;
  if (d >= 1.58f || d <= -1.58f) return 1;
  // Reached only between the two limits: at 1.575 a unit of force 0 gives 0 and one of force 1
  // gives 1.
  if (const auto* unit = dynamic_cast<const ZoneUnit*>(object)) return unit->Force() != 0 ? 1 : 0;
  if (dynamic_cast<const ZoneSpell*>(object) != nullptr) return (d < -kHalfPi || d > kHalfPi) ? 1 : 0;
  return 0;
}

int32_t BaseDE::GetDirectionZeroFace(const ZoneObject* object) {
  CommonLang::Ref<ZoneObject> hold;  // keeps each sender alive while it is asked
  for (int32_t hop = 0; object != nullptr && hop < kMaxSenderHops; ++hop) {
    if (const auto* unit = dynamic_cast<const ZoneUnit*>(object)) return unit->Force() != 0 ? 1 : 0;
    const auto* spell = dynamic_cast<const ZoneSpell*>(object);
    if (spell == nullptr) return 0;
    // The new sender is fetched before the previous one is released, so the current spell stays
    // valid during the call.
    hold = spell->Sender();
    object = hold.get();
  }
  return 0;
}

void BaseDE::OnSyncPos() { BattleViewInternal::RaiseGuarded("BaseDE", "OnSyncPosAction", OnSyncPosAction); }
