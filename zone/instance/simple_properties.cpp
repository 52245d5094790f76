#include "zone/instance/simple_properties.h"

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_util.h"

namespace CommonAI::Zone::Instance {

using CommonLang::ICloneable;
using CommonLang::IExternalizable;
using CommonLang::MessageTypeAttribute;

template <class Self, class Interface>
Ref<Object> SimplePropertyBlock<Self, Interface>::Clone() const {
  // Blocks are always held by a Ref, which the XML mapper copies from.
  return CommonLang::XmlUtil::CloneObject(
      std::const_pointer_cast<Object>(CommonLang::RefOf(static_cast<const Object*>(this))));
}

CL_TYPE(SimpleCFG, "CommonAI.Zone.Instance.SimpleCFG", ICommonConfig) {}
CL_TYPE(SimpleUnitProperties, "CommonAI.Zone.Instance.SimpleUnitProperties", IUnitProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4600);
}
CL_TYPE(SimpleSkillProperties, "CommonAI.Zone.Instance.SimpleSkillProperties", ISkillProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4601);
}
CL_TYPE(SimpleSpellProperties, "CommonAI.Zone.Instance.SimpleSpellProperties", ISpellProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4602);
}
CL_TYPE(SimpleBuffProperties, "CommonAI.Zone.Instance.SimpleBuffProperties", IBuffProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4603);
}
CL_TYPE(SimpleItemProperties, "CommonAI.Zone.Instance.SimpleItemProperties", IItemProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4604);
}
CL_TYPE(SimpleUnitTriggerProperties, "CommonAI.Zone.Instance.SimpleUnitTriggerProperties", IUnitTriggerProperties,
        ICloneable, IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4605);
}
CL_TYPE(SimpleSceneProperties, "CommonAI.Zone.Instance.SimpleSceneProperties", ISceneProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4606);
}
CL_TYPE(SimpleAttackProperties, "CommonAI.Zone.Instance.SimpleAttackProperties", IAttackProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4607);
}
CL_TYPE(SimpleTargetProperties, "CommonAI.Zone.Instance.SimpleTargetProperties", ITargetProperties, ICloneable,
        IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4608);
}

template class SimplePropertyBlock<SimpleUnitProperties, IUnitProperties>;
template class SimplePropertyBlock<SimpleSkillProperties, ISkillProperties>;
template class SimplePropertyBlock<SimpleSpellProperties, ISpellProperties>;
template class SimplePropertyBlock<SimpleBuffProperties, IBuffProperties>;
template class SimplePropertyBlock<SimpleItemProperties, IItemProperties>;
template class SimplePropertyBlock<SimpleUnitTriggerProperties, IUnitTriggerProperties>;
template class SimplePropertyBlock<SimpleSceneProperties, ISceneProperties>;
template class SimplePropertyBlock<SimpleAttackProperties, IAttackProperties>;
template class SimplePropertyBlock<SimpleTargetProperties, ITargetProperties>;

}  // namespace CommonAI::Zone::Instance
