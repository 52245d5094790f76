#pragma once

// CheckCodeStruct: reports the public fields and properties of a class
// family whose types are among a set of looked-for types (or derive from
// or implement one of them). The findings are made once, when the report
// is constructed, from the types registered then. Not thread-safe.

#include <string>
#include <vector>

#include "base/binding/type_meta.h"
#include "base/lang/object.h"

namespace CommonLang {

class CheckCodeStruct : public Object {
 public:
  // One member found: the class that exposes it and the member.
  struct CodeStructNode {
    const TypeMeta* OwnerType;
    const MemberMeta* Member;
    // The field's or property's type; null for any other member.
    const TypeMeta* MemberType() const {
      return Member != nullptr && (Member->IsField() || Member->IsProperty()) ? &Member->ValueType() : nullptr;
    }
  };

  // Scans every class derived from `baseType` (ReflectionUtil::GetSubTypes
  // order): its fields, then its properties, in member order.
  CheckCodeStruct(const TypeMeta& baseType, std::vector<const TypeMeta*> declears);

  const TypeMeta* BaseType() const { return mBaseType; }
  void SetBaseType(const TypeMeta* type) { mBaseType = type; }
  const std::vector<const TypeMeta*>& DeclaredTypes() const { return mDeclaredTypes; }
  void SetDeclaredTypes(std::vector<const TypeMeta*> types) { mDeclaredTypes = std::move(types); }
  // Findings in the order found.
  const std::vector<CodeStructNode>& StructNodes() const { return mStructNodes; }

  // Returns true iff some looked-for type is assignable from `type`.
  bool IsDeclaredType(const TypeMeta& type) const;
  // Returns two lines per finding: the owner's full name, then a tab, the
  // member's name, " : " and the member type's simple name.
  std::string GenInfo() const;

 private:
  const TypeMeta* mBaseType;
  std::vector<const TypeMeta*> mDeclaredTypes;
  std::vector<CodeStructNode> mStructNodes;
};

}  // namespace CommonLang
