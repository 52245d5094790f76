#pragma once

// The default factory's extension blocks: no fields, zero bytes in the
// binary form, clones through the XML mapper. Each carries a type id of its
// own (0x4600 on) so that a template holding one can be written as a tagged
// record.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "zone/data/properties.h"

namespace CommonAI::Zone::Instance {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Object;
using CommonLang::Ref;

// The shared body of the simple blocks: Self is the concrete block.
template <class Self, class Interface>
class SimplePropertyBlock : public Object, public Interface {
 public:
  Ref<Object> Clone() const override;
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

class SimpleCFG : public Object, public ICommonConfig {
  CL_REFLECT(SimpleCFG)
};

class SimpleUnitProperties : public SimplePropertyBlock<SimpleUnitProperties, IUnitProperties> {
  CL_REFLECT(SimpleUnitProperties)
  void OnInit(InstanceUnit&) {}
};

class SimpleSkillProperties : public SimplePropertyBlock<SimpleSkillProperties, ISkillProperties> {
  CL_REFLECT(SimpleSkillProperties)
  bool IsUnitBaseSkill() const override { return false; }
};

class SimpleSpellProperties : public SimplePropertyBlock<SimpleSpellProperties, ISpellProperties> {
  CL_REFLECT(SimpleSpellProperties)
};

class SimpleBuffProperties : public SimplePropertyBlock<SimpleBuffProperties, IBuffProperties> {
  CL_REFLECT(SimpleBuffProperties)
};

class SimpleItemProperties : public SimplePropertyBlock<SimpleItemProperties, IItemProperties> {
  CL_REFLECT(SimpleItemProperties)
};

class SimpleUnitTriggerProperties : public SimplePropertyBlock<SimpleUnitTriggerProperties, IUnitTriggerProperties> {
  CL_REFLECT(SimpleUnitTriggerProperties)
};

class SimpleSceneProperties : public SimplePropertyBlock<SimpleSceneProperties, ISceneProperties> {
  CL_REFLECT(SimpleSceneProperties)
  void OnInit(InstanceZone&) override {}
};

class SimpleAttackProperties : public SimplePropertyBlock<SimpleAttackProperties, IAttackProperties> {
  CL_REFLECT(SimpleAttackProperties)
};

class SimpleTargetProperties : public SimplePropertyBlock<SimpleTargetProperties, ITargetProperties> {
  CL_REFLECT(SimpleTargetProperties)
  void OnInit(InstanceZone&) {}
};

}  // namespace CommonAI::Zone::Instance
