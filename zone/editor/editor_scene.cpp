/*
 * Runs a zone for one scene and turns the scene's unit and item records into live zone objects.
 * Both add methods follow one path: look up the template, let the base zone create the object,
 * then apply the record's alias and attributes. The remaining content hooks are empty, and
 * BindEditAbility only picks which of them to call. The scene held in mSceneData also feeds the
 * test-play queries, which share StartRegions and find nothing once disposal has dropped the
 * scene.
 */
#include "zone/editor/editor_scene.h"

#include <string_view>

#include "base/ext/c_utils.h"
#include "base/lang/exceptions.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/item_data.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/unit_data.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/zone_way_point.h"
#include "zone/units/i_guard_unit.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/units/instance_unit.h"
#include "zone/triggers/zone_event_trigger_collection.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Array;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Used while the arguments of the base constructor and the base Set are evaluated, so a null scene
// throws before either of them starts and before MaxUnit is read.
const SceneData& Required(const Ref<SceneData>& data) {
  if (data == nullptr) throw CommonLang::ArgumentNullException("data");
  return *data;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Works on the view without copying, so the result points into the caller's text and must not
// outlive it. A text of blanks only gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

EditorScene::StartPointTrigger::StartPointTrigger(Instance::InstanceUnit& unit, Instance::IGuardUnit& guard,
                                                 Ref<Instance::InstanceFlag> start)
    : mZone(&unit.Parent()), mUnit(&unit), mGuard(&guard), mStart(std::move(start)) {
  // The handler captures `this`, so the trigger has to stay at one address; that is why copying is
  // deleted. The token is kept for the destructor, which must remove the handler before the
  // captured pointer dies.
  mToken = mZone->OnUnitActivated().Add([this](Instance::InstanceZone&, Instance::InstanceUnit& u) {
    if (&u != mUnit) return;
    // A null start casts to null just as a flag of another class does.
    mGuard->AttackTo(dynamic_cast<Instance::ZoneWayPoint*>(mStart.get()));
  });
}

EditorScene::StartPointTrigger::~StartPointTrigger() { mZone->OnUnitActivated().Remove(mToken); }

EditorScene::EditorScene(TemplateManager* templates, Instance::InstanceZoneListener* listener,
                         const Ref<SceneData>& data, int32_t spaceDiv, int32_t randomSeed)
    : InstanceZone(templates, listener, data, spaceDiv, Required(data).MaxUnit, randomSeed),
      mSceneData(data) {
  // Runs last, when the base zone and mSceneData are ready for OnInit to use. The object is still
  // an EditorScene here, so virtual calls made from OnInit do not reach the overrides of a derived
  // scene.
  if (mSceneData->Properties != nullptr) mSceneData->Properties->OnInit(*this);
}

EditorScene::~EditorScene() = default;

void EditorScene::SetZoneEvents(Ref<EventTrigger::ZoneEventTriggerCollection> events) {
  mZoneEvents = std::move(events);
}

void EditorScene::Set(TemplateManager* templates, Instance::InstanceZoneListener* listener,
                      const Ref<SceneData>& data, int32_t spaceDiv, int32_t randomSeed) {
  // While the base Set runs, Data() still returns the former scene; mSceneData changes only after
  // it has returned normally.
  InstanceZone::Set(templates, listener, data, spaceDiv, Required(data).MaxUnit, randomSeed);
  mSceneData = data;
}

void EditorScene::Update(int32_t intervalMS) { InstanceZone::Update(intervalMS); }

void EditorScene::UpdateReport(int32_t intervalMS) {
  // Counted before the base tick, so IsLogicFrame already describes the current frame while the
  // report runs.
  CountReportFrame();
  InstanceZone::UpdateReport(intervalMS);
}

Ref<SceneData> EditorScene::SyncSceneLevel(const Ref<SceneData>& scene) { return scene; }

// With a scale of 4, frames 1, 5 and 9 give phase 1 and are marked. The zero test also keeps the
// remainder from dividing by zero. AddFrame raises the same counter, so its calls shift which
// report frames are marked.
void EditorScene::CountReportFrame() noexcept {
  ++mFrame;
  // A scale of 0 takes the frame as it is, so only frame 1 is marked.
  const int32_t phase = mFrameScale == 0 ? mFrame : mFrame % mFrameScale;
  mIsLogicFrame = phase == 1;
}

// The base tear-down runs first, while the scene and the scripts can still be reached. Clearing
// mZoneEvents after its Dispose keeps a repeated call from disposing it twice.
void EditorScene::Disposing() {
  InstanceZone::Disposing();
  mSceneData = nullptr;
  if (mZoneEvents != nullptr) {
    mZoneEvents->Dispose();
    mZoneEvents = nullptr;
  }
}

void EditorScene::BindAttributes(const Ref<Array<Str>>& attributes, Instance::GameEntity& entity) {
  if (attributes == nullptr) return;
  for (int32_t i = 0; i < attributes->Length(); ++i) {
    const Str& text = (*attributes)[i];
    if (text.IsNull()) continue;
    const std::string_view all = text.view();
    const size_t first = all.find('=');
    if (first == std::string_view::npos) continue;
    const std::string_view rest = all.substr(first + 1);
    // For "speed = 5 = x" the rest is " 5 = x" and the value " 5 ", so speed gets "5". Without a
    // second '=' the search yields npos and the whole rest is taken; "speed=" sets an empty text.
    const std::string_view value = rest.substr(0, rest.find('='));
    entity.SetAttribute(Str(Trim(all.substr(0, first))), Str(Trim(value)));
  }
}

void EditorScene::AddEditUnit(const Ref<UnitData>& data) {
  if (data == nullptr || mTemplates == nullptr) return;
  const Ref<UnitInfo> info = mTemplates->getUnit(data->UnitTemplateID);
  if (info == nullptr) return;
  // Receives the add event from AddUnit, so that the alias, set only after the unit exists, can
  // still be written into it.
  Ref<AddUnitEvent> add;
  Instance::InstanceUnit* unit =
      AddUnit(info, data->Name, data->Force, data->UnitLevel, data->X, data->Y, data->Direction, &add);
  if (unit == nullptr) return;
  BindAttributes(data->Attributes, *unit);
  unit->SetAttribute("UnitData", data);
  unit->Alias(data->Alias);
  unit->UnitTag(data->UnitTag);
  if (!data->Enable) unit->Pause(true, 0);
  // The add event goes out at the end of the tick; clients show the alias.
  if (add != nullptr && add->Sync != nullptr) add->Sync->Alias = unit->Alias();
}

void EditorScene::AddEditItem(const Ref<ItemData>& data) {
  if (data == nullptr || mTemplates == nullptr) return;
  const Ref<ItemTemplate> info = mTemplates->getItem(data->ItemTemplateID);
  if (info == nullptr) return;
  Ref<AddItemEvent> add;
  Instance::InstanceItem* item = AddItem(info, data->Name, data->X, data->Y, data->Direction, data->Force, &add);
  if (item == nullptr) return;
  item->Alias(data->Alias);
  if (add != nullptr && add->Sync != nullptr) add->Sync->Alias = data->Alias;
  BindAttributes(data->Attributes, *item);
}

void EditorScene::AddEditRegion(const Ref<RegionData>&) {}
void EditorScene::AddEditPoint(const Ref<PointData>&) {}
void EditorScene::AddEditDecoration(const Ref<DecorationData>&) {}
void EditorScene::AddEditArea(const Ref<AreaData>&) {}

// The first matching cast wins. A null record fails all three casts and falls through.
void EditorScene::BindEditAbility(const Ref<SceneObjectData>& data) {
  if (auto point = std::dynamic_pointer_cast<PointData>(data)) {
    InitEditPoint(point);
  } else if (auto region = std::dynamic_pointer_cast<RegionData>(data)) {
    InitEditRegion(region);
  } else if (auto area = std::dynamic_pointer_cast<AreaData>(data)) {
    InitEditArea(area);
  }
}

void EditorScene::InitEditPoint(const Ref<PointData>&) {}
void EditorScene::InitEditRegion(const Ref<RegionData>&) {}
void EditorScene::InitEditArea(const Ref<AreaData>&) {}

Ref<List<Ref<RegionData>>> EditorScene::StartRegions(CommonLang::Random* random) const {
  // An empty list instead of null after disposal lets the callers count and loop without a test of
  // their own.
  if (mSceneData == nullptr) return CommonLang::New<List<Ref<RegionData>>>();
  auto list = mSceneData->GetStartRegionsList();
  if (random != nullptr && list->Count() > 0) CommonLang::CUtils::RandomList(*random, *list);
  return list;
}

Ref<RegionData> EditorScene::TryGetTestRegion(Ref<PlayerStartAbilityData>& start,
                                              CommonLang::Random* random) {
  start = nullptr;
  const auto list = StartRegions(random);
  if (list->Count() == 0) return nullptr;
  const Ref<RegionData>& region = (*list)[0];
  start = region->GetAbilityOf<PlayerStartAbilityData>();
  // The region is returned even when it has no player start; `start` is then null.
  return region;
}

bool EditorScene::TryGetTestTemplate(Ref<UnitInfo>& info, Ref<PlayerStartAbilityData>& start,
                                     CommonLang::Random* random) {
  info = nullptr;
  start = nullptr;
  const auto regions = StartRegions(random);
  for (const Ref<RegionData>& region : *regions) {
    if (TryGetTestTemplate(*region, info, start)) return true;
  }
  // A region whose test actor is unknown leaves its player start in `start`, so both results are
  // cleared again once no region has matched.
  info = nullptr;
  start = nullptr;
  return false;
}

bool EditorScene::TryGetTestTemplate(const RegionData& startRegion, Ref<UnitInfo>& info,
                                     Ref<PlayerStartAbilityData>& start) {
  info = nullptr;
  start = startRegion.GetAbilityOf<PlayerStartAbilityData>();
  if (start == nullptr || mTemplates == nullptr) return false;
  const Ref<UnitInfo> stored = mTemplates->getUnit(start->TestActorTemplateID);
  if (stored == nullptr) return false;
  // The player type is set on a clone so that the catalogue's own template keeps its type.
  info = stored->CloneUnitInfo();
  info->UType = UnitInfo::UnitType::TYPE_PLAYER;
  return true;
}

}  // namespace CommonAI::Zone::ZoneEditor
