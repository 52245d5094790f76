#pragma once

// Attributes that describe editor data for editing tools and reports: a
// description with its category, dependencies between members, the
// element types of list members, table keys and plain markers.
//
// Attribute objects are built on first read, after registration, from the
// arguments written at their declaration, and are shared by every reader
// of the type. They are immutable once built; only OptionalValueAttribute's
// choices can be replaced, under its own lock.

#include <concepts>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/binding/type_meta.h"
#include "base/lang/array.h"
#include "base/lang/str.h"

namespace CommonLang {

// A description text, its editor category, whether the editor may change
// the value, and an optional longer text.
class DescAttribute : public Attribute {
  CL_REFLECT(DescAttribute)
  explicit DescAttribute(Str desc, Str category = Str(""), bool editable = true, Str detail = Str())
      : desc(std::move(desc)), category(std::move(category)), editable(editable), detail(std::move(detail)) {}

  const Str& Desc() const { return desc; }
  const Str& Category() const { return category; }
  bool Editable() const { return editable; }
  const Str& Detail() const { return detail; }

  // Read only once built.
  Str desc;
  Str category;
  bool editable;
  Str detail;
};

// The member applies only while the member `property_name` of the same
// class holds `expect`.
class DependOnPropertyAttribute : public Attribute {
  CL_REFLECT(DependOnPropertyAttribute)
  DependOnPropertyAttribute(Str property_name, bool expect)
      : property_name(std::move(property_name)), expect(expect) {}

  const Str& PropertyName() const { return property_name; }
  bool Expect() const { return expect; }

  Str property_name;
  bool expect;
};

// The element types a list member may hold. A concrete type stands for
// itself; an abstract class or an interface for its concrete subclasses
// in full-name order. The list is built when the attribute is built, from
// the types registered then.
class ListAttribute : public Attribute {
  CL_REFLECT(ListAttribute)
  // Throws ArgumentNullException for a null type and ArgumentException
  // when a type is reached twice (listed twice, or both directly and
  // through an abstract base).
  explicit ListAttribute(const std::vector<const TypeMeta*>& types);
  ListAttribute(std::initializer_list<const TypeMeta*> types)
      : ListAttribute(std::vector<const TypeMeta*>(types)) {}
  // The form declarations use: Attr<ListAttribute>(&TypeOf<A>(), &TypeOf<B>()).
  template <class... More>
    requires(std::convertible_to<More, const TypeMeta*> && ...)
  explicit ListAttribute(const TypeMeta* first, More... more)
      : ListAttribute(std::vector<const TypeMeta*>{first, static_cast<const TypeMeta*>(more)...}) {}

  // Element types in insertion order.
  const std::vector<const TypeMeta*>& ElementTypes() const { return elementTypes; }

 private:
  std::vector<const TypeMeta*> elementTypes;
};

// The member whose value identifies a row of the class.
class TableClassAttribute : public Attribute {
  CL_REFLECT(TableClassAttribute)
  explicit TableClassAttribute(Str key) : id_field(std::move(key)) {}

  const Str& PrimaryKey() const { return id_field; }

  Str id_field;
};

// Marker: shown unfolded, member by member.
class ExpandableAttribute : public Attribute {
  CL_REFLECT(ExpandableAttribute)
};

// Marker: the member must hold a value.
class NotNullAttribute : public Attribute {
  CL_REFLECT(NotNullAttribute)
};

// The texts an editor offers as choices. Thread-safe.
class OptionalValueAttribute : public Attribute {
  CL_REFLECT(OptionalValueAttribute)
  OptionalValueAttribute() : OptionalValueAttribute(std::vector<Str>()) {}
  explicit OptionalValueAttribute(const std::vector<Str>& args)
      : mValues(New<Array<Str>>(std::span<const Str>(args))) {}
  OptionalValueAttribute(std::initializer_list<Str> args) : OptionalValueAttribute(std::vector<Str>(args)) {}
  template <class... More>
    requires(std::convertible_to<More, Str> && ...)
  explicit OptionalValueAttribute(Str first, More... more)
      : OptionalValueAttribute(std::vector<Str>{std::move(first), Str(more)...}) {}

  // Returns a copy of the choices (null after SetValues(null)); changing
  // the copy leaves the attribute as it is.
  Ref<Array<Str>> Values() const;
  // Replaces the choices with a copy of `values`.
  void SetValues(const Ref<Array<Str>>& values);

 private:
  mutable std::mutex mLock;
  Ref<Array<Str>> mValues;  // never handed out
};

// Marker: a 32-bit integer member holds a colour.
class Int32ColorAttribute : public Attribute {
  CL_REFLECT(Int32ColorAttribute)
};

// Marker: a text member holds a file path.
class FilePathAttribute : public Attribute {
  CL_REFLECT(FilePathAttribute)
};

// Marker: a text member holds a folder path.
class DirectoryPathAttribute : public Attribute {
  CL_REFLECT(DirectoryPathAttribute)
};

}  // namespace CommonLang
