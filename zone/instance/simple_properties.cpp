#include "zone/instance/simple_properties.h"

#include <typeinfo>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_util.h"

namespace CommonAI::Zone::Instance {

using CommonLang::ICloneable;
using CommonLang::IExternalizable;
using CommonLang::MessageTypeAttribute;

template <class Self, class Interface>
Ref<Object> SimplePropertyBlock<Self, Interface>::Clone() const {
  // A block of exactly this kind has no fields, so its copy through the
  // XML mapper is a fresh block; every launch clones one, so skip the text.
  if (typeid(*this) == typeid(Self)) return CommonLang::New<Self>();
  // A derived block may have fields: the mapper copies them. Blocks are
  // always held by a Ref, which the mapper copies from.
  return CommonLang::XmlUtil::CloneObject(
      std::const_pointer_cast<Object>(CommonLang::RefOf(static_cast<const Object*>(this))));
}

CL_TYPE(SimpleCFG, "CommonAI.Zone.Instance.SimpleCFG", ICommonConfig) {}

// One block: its description (its type id, no fields) and the body it
// shares with the others.
#define SIMPLE_PROPERTY_BLOCK(Block, FullName, Interface, TypeID)    \
  CL_TYPE(Block, FullName, Interface, ICloneable, IExternalizable) { \
    t.Attr<MessageTypeAttribute>(TypeID);                            \
  }                                                                  \
  template class SimplePropertyBlock<Block, Interface>;

SIMPLE_PROPERTY_BLOCK(SimpleUnitProperties, "CommonAI.Zone.Instance.SimpleUnitProperties",
                      IUnitProperties, 0x4600)
SIMPLE_PROPERTY_BLOCK(SimpleSkillProperties, "CommonAI.Zone.Instance.SimpleSkillProperties",
                      ISkillProperties, 0x4601)
SIMPLE_PROPERTY_BLOCK(SimpleSpellProperties, "CommonAI.Zone.Instance.SimpleSpellProperties",
                      ISpellProperties, 0x4602)
SIMPLE_PROPERTY_BLOCK(SimpleBuffProperties, "CommonAI.Zone.Instance.SimpleBuffProperties",
                      IBuffProperties, 0x4603)
SIMPLE_PROPERTY_BLOCK(SimpleItemProperties, "CommonAI.Zone.Instance.SimpleItemProperties",
                      IItemProperties, 0x4604)
SIMPLE_PROPERTY_BLOCK(SimpleUnitTriggerProperties,
                      "CommonAI.Zone.Instance.SimpleUnitTriggerProperties", IUnitTriggerProperties,
                      0x4605)
SIMPLE_PROPERTY_BLOCK(SimpleSceneProperties, "CommonAI.Zone.Instance.SimpleSceneProperties",
                      ISceneProperties, 0x4606)
SIMPLE_PROPERTY_BLOCK(SimpleAttackProperties, "CommonAI.Zone.Instance.SimpleAttackProperties",
                      IAttackProperties, 0x4607)
SIMPLE_PROPERTY_BLOCK(SimpleTargetProperties, "CommonAI.Zone.Instance.SimpleTargetProperties",
                      ITargetProperties, 0x4608)

#undef SIMPLE_PROPERTY_BLOCK

}  // namespace CommonAI::Zone::Instance
