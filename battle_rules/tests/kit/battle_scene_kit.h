#pragma once

// What the formation and map battle kits share: line-ups of one unit
// template, the game units of a zone by kind, and counts of the events a
// scene sent.

#include <cstdint>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone/tests/kit/recording_listener.h"

namespace HalvoCommon::Testing {

// A formation of `count` unit views of `templateID` at level 1 in slots
// 0..count-1.
inline CommonLang::Ref<Formation> SideOf(int32_t index, int32_t count, int32_t templateID) {
  auto f = CommonLang::New<Formation>();
  f->Index = index;
  f->UnitList = CommonLang::New<UnitViewList>();
  for (int32_t i = 0; i < count; ++i) {
    auto view = CommonLang::New<HalvoUnitView>();
    view->Index = i;
    view->TemplateID = templateID;
    view->Level = 1;
    f->UnitList->Add(view);
  }
  return f;
}

// Every unit of kind U in the zone, in zone order.
template <class U>
std::vector<U*> UnitsOf(HalvoBaseScene& scene) {
  std::vector<U*> ret;
  const auto all = scene.GetAllUnits();
  for (const auto& u : *all)
    if (auto* n = dynamic_cast<U*>(u.get())) ret.push_back(n);
  return ret;
}

// Events of kind E the scene still holds to send plus those it sent.
template <class E>
int32_t CountEventsOf(HalvoBaseScene& scene, const CommonAI::Zone::Instance::RecordingListener& recorder) {
  int32_t n = 0;
  for (const auto& e : scene.SendingEvents()) n += dynamic_cast<const E*>(e.get()) != nullptr;
  for (const auto& e : recorder.events) n += dynamic_cast<const E*>(e.get()) != nullptr;
  return n;
}

}  // namespace HalvoCommon::Testing
