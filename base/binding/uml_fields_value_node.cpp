#include "base/binding/uml_fields_value_node.h"

namespace CommonLang {

void UmlFieldsValueNode::GenChilds() {
  if (mValue.IsNull() || IsLeaf() || mValue.ObjectRef() == nullptr) return;
  const Object* owner = mValue.ObjectRef().get();
  for (const MemberMeta* f : mValueType->Fields()) {
    if (!f->IsPublic() || f->IsStatic() || f->IsLiteral() || f->IsInitOnly()) continue;
    const Dyn value = f->GetValue(owner);
    // The run-time type where there is a value: a subclass object in a
    // base-typed field shows its own members.
    const TypeMeta& type = value.IsNull() ? f->ValueType() : *value.Type();
    AddChild(Str(f->Name()), type, value, UmlOwnerIndexer::OfField(*f));
  }
}

void UmlFieldsValueNode::SetFieldValue(const UmlValueNode& child, const Dyn& value) {
  UmlValueNode* own = OwnChild(child);
  if (own == nullptr || !own->OwnerIndexer().IsField() || mValue.ObjectRef() == nullptr) return;
  own->OwnerIndexer().Field()->SetValue(mValue.ObjectRef().get(), value);
  Rebind(*own, value);
}

}  // namespace CommonLang
