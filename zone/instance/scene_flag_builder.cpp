/*
 * Turns scene records into live flags and drives them through Build, Start, Update and Dispose, in
 * that order. Build works in passes: it first creates the flags and files them by name, then
 * resolves what refers to other flags or needs them in place, namely way point links, area binding
 * and region abilities. mFlags and mRecordEnable run in parallel, so one index gives a flag and
 * its recorded enabled state.
 */
#include "zone/instance/scene_flag_builder.h"

#include "zone/editor/scene_data.h"
#include "zone/editor/spawn_item_ability_data.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/editor/transport_ability_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/spawn_item_trigger.h"
#include "zone/instance/spawn_unit_trigger.h"
#include "zone/instance/transport_unit_trigger.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_decoration.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

SceneFlagBuilder::~SceneFlagBuilder() { Dispose(); }

// Both lists must grow together, because Start pairs them by index. A later flag with a repeated
// name is still owned, started and updated, but a look-up by name does not reach it. The map holds
// bare pointers, which stay valid because mFlags owns the flags.
void SceneFlagBuilder::addFlag(const Ref<InstanceFlag>& flag, bool enable) {
  mFlags.Add(flag);
  mRecordEnable.Add(enable);
  if (!flag->Name().IsNull()) mByName.TryAdd(flag->Name(), flag.get());
}

InstanceFlag* SceneFlagBuilder::GetFlag(const CommonLang::Str& name) const {
  if (name.IsNull()) return nullptr;
  return mByName.Get(name);
}

void SceneFlagBuilder::Build(const ZoneEditor::SceneData& data) {
  InstanceZone& zone = *mZone;
  std::vector<std::pair<ZoneRegion*, const ZoneEditor::RegionData*>> regions;
  std::vector<std::pair<ZoneWayPoint*, const ZoneEditor::PointData*>> points;
  std::vector<ZoneArea*> areas;
  if (data.Regions != nullptr)
    for (const auto& d : *data.Regions) {
      if (d == nullptr) continue;
      auto r = New<ZoneRegion>(zone, *d);
      addFlag(r, d->Enable);
      regions.emplace_back(r.get(), d.get());
    }
  if (data.Points != nullptr)
    for (const auto& d : *data.Points) {
      if (d == nullptr) continue;
      auto p = New<ZoneWayPoint>(zone, *d);
      addFlag(p, d->Enable);
      points.emplace_back(p.get(), d.get());
    }
  if (data.Decorations != nullptr)
    for (const auto& d : *data.Decorations)
      if (d != nullptr) addFlag(New<ZoneDecoration>(zone, *d), d->Enable);
  if (data.Areas != nullptr)
    for (const auto& d : *data.Areas) {
      if (d == nullptr) continue;
      auto a = New<ZoneArea>(zone, *d);
      addFlag(a, d->Enable);
      areas.push_back(a.get());
    }

  // Links wait until all points exist, so a point may name one that comes later in the records. A
  // name that belongs to another kind of flag, such as a region, fails the cast in GetFlag and is
  // dropped like an unknown one.
  for (const auto& [point, d] : points) {
    if (d->NextNames == nullptr) continue;
    for (const CommonLang::Str& name : *d->NextNames)
      if (auto* next = GetFlag<ZoneWayPoint>(name)) point->AddNext(*next);
  }
  for (ZoneArea* a : areas) a->BindMapBlock();
  if (!areas.empty()) zone.HasArea(true);

  for (const auto& [region, d] : regions) {
    if (d->Abilities == nullptr) continue;
    for (const auto& ability : *d->Abilities) {
      if (auto su = std::dynamic_pointer_cast<ZoneEditor::SpawnUnitAbilityData>(ability)) {
        SpawnUnitTrigger::CreateTrigger(zone, *su)->bindToRegion(*region);
      } else if (auto si = std::dynamic_pointer_cast<ZoneEditor::SpawnItemAbilityData>(ability)) {
        SpawnItemTrigger::CreateTrigger(zone, *si)->bindToRegion(*region);
      } else if (auto tr = std::dynamic_pointer_cast<ZoneEditor::UnitTransportAbilityData>(ability)) {
        auto t = TransportUnitTrigger::CreateTrigger(zone, *tr);
        // The untyped GetFlag is used here, so a destination may be any kind of flag, not just a
        // way point.
        t->SetNext(GetFlag(t->NextPositionName));
        t->bindToRegion(*region);
        mTransports.Add(t);
      }
    }
  }
}

// Two passes, so that no flag is enabled before all of them have had onAdded.
void SceneFlagBuilder::Start() {
  for (const Ref<InstanceFlag>& f : mFlags) f->onAdded();
  for (int32_t i = 0; i < mFlags.Count(); ++i) mFlags[i]->Enable(mRecordEnable[i]);
}

void SceneFlagBuilder::Update() {
  for (const Ref<InstanceFlag>& f : mFlags) f->update();
}

// Transports end first, while the flags they lead to still exist, and the name map is emptied
// before mFlags lets go of the flags it points at. A second call finds empty lists and does
// nothing, so the destructor may follow an explicit Dispose.
void SceneFlagBuilder::Dispose() {
  for (const Ref<TransportUnitTrigger>& t : mTransports) t->Dispose();
  for (const Ref<InstanceFlag>& f : mFlags) f->Dispose();
  mTransports.Clear();
  mByName.Clear();
  mRecordEnable.Clear();
  mFlags.Clear();
}

}  // namespace CommonAI::Zone::Instance
