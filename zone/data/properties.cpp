/*
 * Registers with reflection the interfaces through which records hold their replaceable property
 * sets, such as an item's Properties or a spell launch's TargetProperties.
 */
#include "zone/data/properties.h"

namespace CommonAI::Zone {

using CommonLang::ICloneable;
using CommonLang::IExternalizable;

// The only one registered without the clone and binary form interfaces.
CL_INTERFACE_TYPE(ICommonConfig, "CommonAI.Zone.ICommonConfig") {}
// From here on each interface names both bases: records copy their property sets when cloned and
// carry them in their binary form.
CL_INTERFACE_TYPE(IUnitProperties, "CommonAI.Zone.IUnitProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(ISkillProperties, "CommonAI.Zone.ISkillProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(ISpellProperties, "CommonAI.Zone.ISpellProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(IBuffProperties, "CommonAI.Zone.IBuffProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(IItemProperties, "CommonAI.Zone.IItemProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(IUnitTriggerProperties, "CommonAI.Zone.IUnitTriggerProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(ISceneProperties, "CommonAI.Zone.ISceneProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(IAttackProperties, "CommonAI.Zone.IAttackProperties", ICloneable, IExternalizable) {}
CL_INTERFACE_TYPE(ITargetProperties, "CommonAI.Zone.ITargetProperties", ICloneable, IExternalizable) {}

}  // namespace CommonAI::Zone
