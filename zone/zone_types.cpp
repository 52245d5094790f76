#include "zone/zone_types.h"

#include <mutex>

#include "zone/data/isn_data.h"
#include "zone/data/properties.h"
#include "zone/data/template_data.h"

namespace CommonAI {

using namespace Zone;

void RegisterZoneTypes(CommonLang::TypeRegistry& registry) {
  static std::once_flag once;
  std::call_once(once, [&] {
    // One line per family, in dependency order.
    registry.AddModule("CommonAI")
        .Add<ISNData, ITemplateData>()
        .Add<ICommonConfig, IUnitProperties, ISkillProperties, ISpellProperties, IBuffProperties, IItemProperties,
             IUnitTriggerProperties, ISceneProperties, IAttackProperties, ITargetProperties>();
  });
}

}  // namespace CommonAI
