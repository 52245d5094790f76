/*
 * Builds formations from bare template ids, giving each id a new view whose Index is its place in
 * its list plus a base.
 */
#pragma once

// Formations for tests: units of given templates at slots 0.., pets and
// triggers after them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace HalvoCommon::Testing {

inline CommonLang::Ref<HalvoUnitView> View(int32_t templateId, int32_t index) {
  auto view = CommonLang::New<HalvoUnitView>();
  view->TemplateID = templateId;
  view->Index = index;
  return view;
}

// The bases are 0 for units, 9 for pets and 20 for triggers: Line({5, 6}, {7}) puts units at 0 and
// 1 and a pet at 9. More than nine units would run into the pet indexes.
inline CommonLang::Ref<Formation> Line(std::vector<int32_t> units, std::vector<int32_t> pets = {},
                                       std::vector<int32_t> triggers = {}) {
  auto f = CommonLang::New<Formation>();
  for (size_t i = 0; i < units.size(); ++i) f->addUnit(View(units[i], static_cast<int32_t>(i)));
  for (size_t i = 0; i < pets.size(); ++i) f->addPet(View(pets[i], 9 + static_cast<int32_t>(i)));
  for (size_t i = 0; i < triggers.size(); ++i) f->addTrigger(View(triggers[i], 20 + static_cast<int32_t>(i)));
  return f;
}

}  // namespace HalvoCommon::Testing
