/*
 * Finds the members of a class family that have one of the declared types and prints them as text.
 * The scan runs in the constructor only, so replacing the base or declared types later changes
 * IsDeclaredType but not the stored findings.
 */
#include "base/binding/check_code_struct.h"

#include "base/binding/reflection_util.h"

namespace CommonLang {

// The declared types must be in place before the body runs, because the scan calls IsDeclaredType.
CheckCodeStruct::CheckCodeStruct(const TypeMeta& baseType, std::vector<const TypeMeta*> declears)
    : mBaseType(&baseType), mDeclaredTypes(std::move(declears)) {
  for (const TypeMeta* owner : ReflectionUtil::GetSubTypes(baseType)) {
    for (const MemberMeta* field : owner->Fields())
      if (IsDeclaredType(field->ValueType())) mStructNodes.push_back(CodeStructNode{owner, field});
    for (const MemberMeta* property : owner->Properties())
      if (IsDeclaredType(property->ValueType())) mStructNodes.push_back(CodeStructNode{owner, property});
  }
}

bool CheckCodeStruct::IsDeclaredType(const TypeMeta& type) const {
  // Null entries in the declared list match nothing.
  for (const TypeMeta* declared : mDeclaredTypes)
    if (declared != nullptr && declared->IsAssignableFrom(type)) return true;
  return false;
}

std::string CheckCodeStruct::GenInfo() const {
  std::string out;
  for (const CodeStructNode& node : mStructNodes) {
    out += node.OwnerType->FullName();
    out += '\n';
    out += '\t';
    out += node.Member->Name();
    out += " : ";
    const TypeMeta* type = node.MemberType();
    if (type != nullptr) out += type->Name();
    out += '\n';
  }
  return out;
}

}  // namespace CommonLang
