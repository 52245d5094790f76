#pragma once

// The game's extension blocks: every template carries a property block of
// the game's class, made by the installed factory when the template is
// built, cloned with it and filled in place by its binary reader. The
// extension configuration sits beside the engine constants.

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {

class ICommonConfig {
  CL_REFLECT_STATIC(ICommonConfig)
  virtual ~ICommonConfig() = default;
};

// One property block: cloned with its template and written inside its
// template's binary form.
class IPropertyBlock : public CommonLang::ICloneable, public CommonLang::IExternalizable {
 public:
  ~IPropertyBlock() override = default;
};

class IUnitProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(IUnitProperties)
};

class ISkillProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(ISkillProperties)
  // Whether the skill is its unit's basic attack.
  virtual bool IsUnitBaseSkill() const = 0;
};

class ISpellProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(ISpellProperties)
};

class IBuffProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(IBuffProperties)
};

class IItemProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(IItemProperties)
};

class IUnitTriggerProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(IUnitTriggerProperties)
};

class ISceneProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(ISceneProperties)
  // Called once by the editor scene when it is made.
  virtual void OnInit(Instance::InstanceZone& zone) = 0;
};

class IAttackProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(IAttackProperties)
};

class ITargetProperties : public IPropertyBlock {
  CL_REFLECT_STATIC(ITargetProperties)
};

}  // namespace CommonAI::Zone
