#pragma once

// TypeDescAttribute: a type paired with the description found for it (its
// own or a base class's). Immutable once made; safe to share.

#include "base/binding/desc_attributes.h"
#include "base/binding/type_meta.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonLang {

class TypeDescAttribute : public Object {
 public:
  // Looks up the description of `type`, searching its base classes.
  explicit TypeDescAttribute(const TypeMeta& type);

  // Returns the description text. Throws InvalidOperationException when
  // the type has no description.
  Str ToString() const override;
  // Compares the two description texts in the name order. Throws
  // InvalidOperationException when either type has no description.
  int CompareTo(const TypeDescAttribute& other) const;

  // Returns the description text of `type`, "" when it has none.
  static Str GetDescText(const TypeMeta& type);
  // Returns the category of `type`'s description, "" when it has none.
  static Str GetCatgoryName(const TypeMeta& type);

  // Read only once made.
  Ref<DescAttribute> Desc;  // null when the type has none
  const TypeMeta* DataType;
};

}  // namespace CommonLang
