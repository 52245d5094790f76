/*
 * Keeps the display state of one mirrored unit. Init binds the object and subscribes to its
 * events, action changes and MP changes; the handlers update the public fields first and then call
 * the presentation callbacks, so a callback reads current values. The getters lock the weak mirror
 * on every call and fall back to a default, or to the last known share for HP and MP, once it is
 * gone.
 */
#include "battle_play/game_client_unit.h"

#include "base/lang/composite_format.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/word_reports.h"
#include "zone/messages/unit_events.h"
#include "zone_client/layer/zone_layer.h"

namespace HalvoCommon {

using CommonAIClient::ZoneObject;
using CommonAIClient::ZoneUnit;
using CommonLang::Ref;

namespace {

// The kind a battle-log line is shown as.
int32_t WordReportKind(const WordReport* report) {
  // The numbers are handed to onWordReport, so they must stay in step with what its handler
  // expects.
  if (dynamic_cast<const BlockedSkillWR*>(report) != nullptr) return 1;
  if (dynamic_cast<const AddBuffWR*>(report) != nullptr) return 2;
  if (dynamic_cast<const KillWR*>(report) != nullptr) return 3;
  if (dynamic_cast<const KilledWR*>(report) != nullptr) return 4;
  return 0;  // a launched skill, no record, or a record of another kind
}

}  // namespace

GameClientUnit::~GameClientUnit() { Dispose(); }

void GameClientUnit::Init(ZoneObject& object) {
  // Has to run while the weak pointers still name the old object; after the resets its handlers
  // could no longer be removed.
  Dispose();
  mZoneObject.reset();
  mZoneUnit.reset();
  auto held = CommonLang::RefIfHeld(&object);
  if (held == nullptr) return;  // an object on its way out of its layer
  mZoneObject = held;
  auto unit = std::dynamic_pointer_cast<ZoneUnit>(held);
  mZoneUnit = unit;
  if (unit != nullptr) {
    const auto& syn = unit->SyncInfo();
    SyncInfo = syn != nullptr ? std::dynamic_pointer_cast<HalvoSyncUnitInfo>(syn->VisibleInfo) : nullptr;
    // Force 0 is shown as the own side and any other value as the enemy. A unit of force 0 with
    // template 101 reads 我方, its name, then (101).
    DesName = CommonLang::FormatOf("{0}{1}({2})", unit->Force() != 0 ? "敌方" : "我方", unit->TemplateName(),
                                   unit->TemplateID());
  }
  // Clones only a prop that was set before Init; otherwise it stays null until Prop looks it up.
  if (prop != nullptr) prop = prop->CloneHalvoActorProp();
  // Read once here because the subscription below reports only later changes.
  if (unit != nullptr) actionStatus = unit->CurrentState();
  mDoEventToken = object.AddOnDoEvent(
      [this](ZoneObject& from, const ObjectEvent& event) { onDoEvent(from, event); });
  if (unit != nullptr) {
    mActionToken = unit->AddOnActionChanged(
        [this](ZoneUnit& u, UnitActionStatus status, const ObjectEvent* cause) { OnActionChanged(u, status, cause); });
    mMPToken = unit->AddOnMPChanged([this](ZoneUnit& u, int32_t oldMP, int32_t newMP) { OnMPChanged(u, oldMP, newMP); });
  }
}

// Each token goes back to the list it came from, and all are zeroed so a repeated call cannot
// return one twice. An object already gone needs no removal.
void GameClientUnit::Dispose() {
  if (auto object = mZoneObject.lock()) object->RemoveOnDoEvent(mDoEventToken);
  if (auto unit = mZoneUnit.lock()) {
    unit->RemoveOnActionChanged(mActionToken);
    unit->RemoveOnMPChanged(mMPToken);
  }
  mDoEventToken = mActionToken = mMPToken = 0;
}

// The lock ends on return, so the pointer is good only while something else holds the object; do
// not store it. The same goes for zoneUnit.
ZoneObject* GameClientUnit::zoneObject() const { return mZoneObject.lock().get(); }

ZoneUnit* GameClientUnit::zoneUnit() const { return mZoneUnit.lock().get(); }

Ref<ZoneUnit> GameClientUnit::LiveUnit() const {
  auto unit = mZoneUnit.lock();
  // A mirror can be disposed while a reference still holds it, so a successful lock alone does not
  // make it live.
  return unit != nullptr && !unit->IsDesposed() ? unit : nullptr;
}

// Looked up on the first successful call and then kept. The result is the template's own object,
// not a copy, so a change to it is seen by everyone who shares that template.
Ref<HalvoActorProp> GameClientUnit::Prop() {
  if (prop == nullptr) {
    if (auto unit = mZoneUnit.lock(); unit != nullptr && unit->Info() != nullptr)
      prop = std::dynamic_pointer_cast<HalvoActorProp>(unit->Info()->Properties);
  }
  return prop;
}

uint32_t GameClientUnit::ID() const {
  auto object = mZoneObject.lock();
  return object != nullptr ? object->ObjectID() : 0;
}

CommonLang::Str GameClientUnit::Name() const {
  auto unit = mZoneUnit.lock();
  return unit != nullptr ? unit->TemplateName() : CommonLang::Str();
}

uint8_t GameClientUnit::Force() const {
  auto unit = mZoneUnit.lock();
  return unit != nullptr ? unit->Force() : 0;
}

int32_t GameClientUnit::UnitTemlateID() const {
  auto unit = mZoneUnit.lock();
  return unit != nullptr ? unit->TemplateID() : 0;
}

float GameClientUnit::BodyScle() const {
  auto unit = mZoneUnit.lock();
  return unit != nullptr && unit->Info() != nullptr ? unit->Info()->BodyScale : 1.0f;
}

bool GameClientUnit::IsActive() const {
  auto unit = mZoneUnit.lock();
  return unit != nullptr && unit->IsActive();
}

// With 300 of 1200 HP this gives 0.25. Once the unit is gone or disposed, the last computed share
// is returned, so a bar does not jump.
float GameClientUnit::HPPercent() {
  if (auto unit = LiveUnit()) {
    // A unit without a maximum shows empty rather than NaN.
    mHPPercecent = unit->MaxHP() > 0 ? static_cast<float>(unit->HP()) / static_cast<float>(unit->MaxHP()) : 0.0f;
  }
  return mHPPercecent;
}

float GameClientUnit::MPPercent() {
  if (auto unit = LiveUnit()) {
    // Unlike HP, an inactive unit shows no MP, whatever its value.
    mMPPercecent = unit->IsActive() && unit->MaxMP() > 0
                       ? static_cast<float>(unit->MP()) / static_cast<float>(unit->MaxMP())
                       : 0.0f;
  }
  return mMPPercecent;
}

void GameClientUnit::LaunchBigSkill() {
  // CanLaunch comes from the last HalvoConSkillEvent. Sending the action does not clear it, so
  // further calls send again until an event turns it off.
  if (!CanLaunch) return;
  auto object = mZoneObject.lock();
  if (object == nullptr) return;
  object->Parent().SendAction(CommonLang::New<HalvoLaunchConSkillAction>(object->ObjectID()));
}

void GameClientUnit::OnZidSkillEvent(const HalvoSkillEvent& event) {
  AttackRange = event.AttackRange;
  AttackAngle = event.AttackAngle;
}

// Each event is handled by the first kind it matches. doObjectEvent comes last and gets every
// event, handled or not, after the fields are updated.
void GameClientUnit::onDoEvent(ZoneObject&, const ObjectEvent& event) {
  if (dynamic_cast<const CommonAI::Zone::UnitRebirthEvent*>(&event) != nullptr) {
    isWin = false;
  } else if (const auto* con = dynamic_cast<const HalvoConSkillEvent*>(&event)) {
    CanLaunch = con->CanLaunch;
  } else if (const auto* feature = dynamic_cast<const HalvoFeatureEvent*>(&event)) {
    IsFeature = feature->IsFeature;
  } else if (const auto* skill = dynamic_cast<const HalvoSkillEvent*>(&event)) {
    OnZidSkillEvent(*skill);
  } else if (const auto* hp = dynamic_cast<const HalvoModifyHPEvent*>(&event)) {
    if (onModifyHP) onModifyHP(hp->hp);
  } else if (const auto* mp = dynamic_cast<const HalvoModifyMPEvent*>(&event)) {
    if (onModifyMP) onModifyMP(mp->mp, mp->isKill);
  } else if (const auto* word = dynamic_cast<const HalvoWordReportEvent*>(&event)) {
    const WordReport* report = word->wordReport.get();
    ClientEditorMgr* mgr = ClientEditorMgr::Instance();
    // Without a record or a manager the text is empty, but onWordReport is still called; a missing
    // record comes as kind 0.
    const CommonLang::Str text = report != nullptr && mgr != nullptr ? mgr->ParseWordReport(*report) : CommonLang::Str("");
    if (onWordReport) onWordReport(WordReportKind(report), text);
  }
  if (doObjectEvent) doObjectEvent(event);
}

// The status is stored before the callback, which takes no arguments and has to read actionStatus.
void GameClientUnit::OnActionChanged(ZoneUnit&, UnitActionStatus status, const ObjectEvent*) {
  actionStatus = status;
  if (OnActionChange) OnActionChange();
}

// The old and new values are not passed on; a listener asks MPPercent for the current share.
void GameClientUnit::OnMPChanged(ZoneUnit&, int32_t, int32_t) {
  if (OnMPChange) OnMPChange();
}

}  // namespace HalvoCommon
