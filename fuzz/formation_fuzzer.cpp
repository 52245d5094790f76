// Feeds text to the formation file reader. Three unit templates carry
// battle attributes for "Prop" to override, a fourth has none.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/battle/formation_file.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"

namespace {

using CommonAI::Zone::TemplateManager;
using CommonLang::New;
using CommonLang::Ref;

Ref<TemplateManager> gTemplates;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallZoneTypes();
  gTemplates = New<TemplateManager>();
  for (int32_t id = 1001; id <= 1004; ++id) {
    auto unit = New<CommonAI::Zone::UnitInfo>();
    unit->ID = id;
    if (id != 1004) unit->Properties = New<HalvoCommon::HalvoActorProp>();
    gTemplates->addUnit(unit);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Ref<HalvoCommon::Formation> formation;
  try {
    formation = tolvane::ParseFormation(text, "fuzz.json", gTemplates.get());
  } catch (const tolvane::FormationFileError&) {
    return 0;
  }
  // Views stand in the order of their Index; overrides never touch the
  // template's own record.
  const auto& units = *formation->UnitList;
  for (int32_t i = 1; i < units.Count(); ++i)
    if (units[i - 1]->Index > units[i]->Index) std::abort();
  for (const auto& view : units) {
    if (view->Prop == nullptr) continue;
    const auto& base = dynamic_cast<const HalvoCommon::HalvoActorProp&>(
        *gTemplates->getUnit(view->TemplateID)->Properties);
    if (view->Prop.get() == &base || base.InitHP != 1000) std::abort();
  }
  return 0;
}
