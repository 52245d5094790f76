#pragma once

// Run-time type descriptions. There is no reflection in C++: every type that
// data can name registers its members once, in its .cpp, through the
// builder of type_builder.h. A TypeMeta is made once per type and compared
// by identity.
//
// A description is built in two phases. The shell (names, kind flags, base
// type, interfaces, constructor) exists as soon as the type is first named;
// members and attributes are described on first use, once, thread-safely.
// So two types may name each other in their fields.

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/once.h"
#include "base/lang/str.h"

namespace CommonLang {

class Dyn;
class TypeMeta;
class MemberMeta;

// Base of every attribute class. An attribute "is a T" when its class is T
// or derives from T.
class Attribute : public Object {
 public:
  const TypeMeta& GetTypeMeta() const override;
  static const TypeMeta& StaticType();
};

using AttributeList = std::vector<Ref<Attribute>>;
using AttributeFactory = std::function<Ref<Attribute>()>;

// Attributes made on first read. An attribute's constructor may look at
// the whole registry (a list attribute lists subclasses), so none runs
// before registration is over. A constructor that fails fails the read,
// and the next read tries again.
class LazyAttributes {
 public:
  void Add(AttributeFactory make) { mFactories.push_back(std::move(make)); }
  const AttributeList& Get() const;

 private:
  std::vector<AttributeFactory> mFactories;
  mutable AttributeList mList;
  mutable Once mBuilt;
};

enum class MemberKind : uint8_t { Field, Property, Method };

enum class TypeKind : uint8_t {
  Class,      // reference type
  Interface,  // pure interface
  Struct,     // plain record held by value
  Primitive,  // bool, char16, integers, floats
  Enum,
  String,
  Array,
  Opaque,     // a C++ type with no description; never named by data
};

// Type-erased operations of collection types, used by the binding code.
struct ListOps {
  Ref<Object> (*create)(int32_t capacity);
  int32_t (*count)(const Object& list);
  Dyn (*get)(const Object& list, int32_t index);
  void (*set)(Object& list, int32_t index, const Dyn& value);
  void (*add)(Object& list, const Dyn& value);
  void (*clear)(Object& list);
};

struct MapOps {
  Ref<Object> (*create)(int32_t capacity);
  int32_t (*count)(const Object& map);
  // Calls `visit(key, value)` for every entry in the map's order.
  void (*forEach)(const Object& map, const std::function<void(const Dyn&, const Dyn&)>& visit);
  void (*put)(Object& map, const Dyn& key, const Dyn& value);
  Dyn (*get)(const Object& map, const Dyn& key);
  bool (*containsKey)(const Object& map, const Dyn& key);
};

struct ArrayOps {
  // Lengths per dimension; elements zero or null.
  Ref<Object> (*create)(std::span<const int32_t> lengths);
  int32_t (*length)(const Object& array, int32_t dimension);
  // Elements in row-major order.
  int32_t (*count)(const Object& array);
  Dyn (*get)(const Object& array, int32_t flatIndex);
  void (*set)(Object& array, int32_t flatIndex, const Dyn& value);
};

struct EnumMember {
  std::string name;
  int64_t value;  // the underlying value, sign-extended
  AttributeList attributes;
};

// One public field, property or method of a type.
class MemberMeta {
 public:
  virtual ~MemberMeta() = default;

  const std::string& Name() const { return mName; }
  MemberKind Kind() const { return mKind; }
  const TypeMeta& ValueType() const { return *mValueType; }
  const TypeMeta& DeclaringType() const { return *mDeclaringType; }
  bool IsField() const { return mKind == MemberKind::Field; }
  bool IsProperty() const { return mKind == MemberKind::Property; }
  bool IsMethod() const { return mKind == MemberKind::Method; }
  bool IsStatic() const { return mStatic; }
  bool IsLiteral() const { return mLiteral; }
  bool IsInitOnly() const { return mInitOnly; }
  bool IsPublic() const { return true; }
  bool HasGetter() const { return mHasGetter; }
  bool HasSetter() const { return mHasSetter; }
  int32_t ParameterCount() const { return static_cast<int32_t>(mParameterTypes.size()); }
  std::span<const TypeMeta* const> ParameterTypes() const { return mParameterTypes; }
  const AttributeList& Attributes() const { return mAttributes.Get(); }

  // Reads the value (owner ignored for statics). REQUIRES: a field or a
  // property with a getter.
  virtual Dyn GetValue(const Object* owner) const = 0;
  // Stores `value`; throws ArgumentException when it is not assignable to
  // the member's type, InvalidOperationException for a read-only member.
  virtual void SetValue(Object* owner, const Dyn& value) const = 0;
  // Calls a method. A failure raised inside the method is rethrown as
  // the cause of an invocation failure.
  virtual Dyn Invoke(Object* owner, std::span<const Dyn> args) const;

  // Builder access.
  void AddAttribute(AttributeFactory make) { mAttributes.Add(std::move(make)); }
  void SetInitOnly(bool on) { mInitOnly = on; }

 protected:
  MemberMeta(std::string name, MemberKind kind, const TypeMeta* valueType, const TypeMeta* declaringType)
      : mName(std::move(name)), mKind(kind), mValueType(valueType), mDeclaringType(declaringType) {}

  std::string mName;
  MemberKind mKind;
  const TypeMeta* mValueType;
  const TypeMeta* mDeclaringType;
  bool mStatic = false;
  bool mLiteral = false;
  bool mInitOnly = false;
  bool mHasGetter = false;
  bool mHasSetter = false;
  std::vector<const TypeMeta*> mParameterTypes;
  LazyAttributes mAttributes;
};

class TypeMeta {
 public:
  using Describer = void (*)(TypeMeta& meta);
  using Constructor = Ref<Object> (*)();
  // Builds a value from constructor arguments; null when they do not fit.
  using ArgConstructor = std::function<bool(std::span<const Dyn> args, Dyn& out)>;

  TypeMeta(const TypeMeta&) = delete;
  TypeMeta& operator=(const TypeMeta&) = delete;

  const std::string& Name() const { return mName; }
  const std::string& FullName() const { return mFullName; }
  Str ToString() const { return Str(mFullName); }

  TypeKind Kind() const { return mKind; }
  bool IsClass() const {
    return mKind == TypeKind::Class || mKind == TypeKind::String || mKind == TypeKind::Array;
  }
  bool IsInterface() const { return mKind == TypeKind::Interface; }
  bool IsAbstract() const { return mAbstract || mKind == TypeKind::Interface; }
  bool IsValueType() const {
    return mKind == TypeKind::Struct || mKind == TypeKind::Primitive || mKind == TypeKind::Enum;
  }
  bool IsPrimitive() const { return mKind == TypeKind::Primitive; }
  bool IsEnum() const { return mKind == TypeKind::Enum; }
  bool IsString() const { return mKind == TypeKind::String; }
  bool IsArray() const { return mKind == TypeKind::Array; }
  bool IsGeneric() const { return !mGenericArguments.empty(); }
  bool IsOpaque() const { return mKind == TypeKind::Opaque; }
  bool IsMap() const { return mMapOps != nullptr; }
  bool IsList() const { return mListOps != nullptr || mKind == TypeKind::Array; }
  bool IsCollection() const { return IsMap() || IsList() || mCollection; }

  int32_t ArrayRank() const { return mRank; }
  const TypeMeta* ElementType() const { return mElementType; }
  std::span<const TypeMeta* const> GenericArguments() const { return mGenericArguments; }
  const TypeMeta* BaseType() const { return mBaseType; }
  std::span<const TypeMeta* const> Interfaces() const { return mInterfaces; }
  // For an enum: its underlying integer type.
  const TypeMeta* UnderlyingType() const { return mUnderlying; }

  // True when `other` is this type, derives from it or implements it.
  bool IsAssignableFrom(const TypeMeta& other) const;
  // True when `value` is non-null and of this type or a subtype.
  bool IsInstance(const Dyn& value) const;

  // Own public members in declaration order, then inherited instance
  // members base by base; statics of this type only.
  std::span<const MemberMeta* const> Fields() const;
  std::span<const MemberMeta* const> Properties() const;
  std::span<const MemberMeta* const> Methods() const;
  // The member of exactly that name, or null. GetMethod throws when the
  // name is overloaded.
  const MemberMeta* GetField(std::string_view name) const;
  const MemberMeta* GetProperty(std::string_view name) const;
  const MemberMeta* GetMethod(std::string_view name) const;
  // The instance fields in name order (CompareNames; ties in Fields()
  // order), each one GetField finds under its name: a field hidden by an
  // earlier one of that name is left out. The order records are written
  // in, so a reader meets their elements in this order.
  std::span<const MemberMeta* const> InstanceFieldsByName() const;
  // Attributes declared on this type itself, in declaration order.
  const AttributeList& Attributes() const;

  bool HasDefaultConstructor() const { return mConstructor != nullptr || IsValueType(); }
  // A new instance through the constructor that accepts `args` (none: the
  // parameterless one; a value type: its zero value). Throws for abstract
  // types, interfaces and when no constructor fits.
  Dyn CreateInstance(std::span<const Dyn> args = {}) const;
  // A new array of this element type with one length per dimension.
  Ref<Object> CreateArray(std::span<const int32_t> lengths) const;
  // The array type of this element type and rank, when one has been named.
  const TypeMeta* ArrayTypeOf(int32_t rank) const;

  // Enum members in declaration order.
  const std::vector<EnumMember>& EnumMembers() const;
  // The member name of an enum value; null when no member has it.
  Str EnumName(int64_t value) const;
  // Member values in ascending order of their unsigned binary value.
  std::vector<int64_t> EnumValues() const;
  bool IsEnumDefined(int64_t value) const;
  // The enum value of a number (also when no member has it).
  Dyn EnumFromNumber(int64_t number) const;
  // Names (letter case ignored when asked), decimal numbers, or names
  // joined by ',' (or-ed). Throws ArgumentException otherwise.
  Dyn ParseEnum(std::string_view text, bool ignoreCase) const;

  const ListOps* GetListOps() const { return mListOps; }
  const MapOps* GetMapOps() const { return mMapOps; }
  const ArrayOps* GetArrayOps() const { return mArrayOps; }

  std::type_index CppType() const { return mCppType; }

  // --- Building (used by the type builders and generic type factories) ---
  struct Shell {
    std::string name;
    std::string fullName;
    TypeKind kind = TypeKind::Class;
    bool abstract = false;
    bool collection = false;
    std::type_index cppType = typeid(void);
    std::vector<const TypeMeta*> supertypes;  // base class and interfaces, in any order
    Constructor constructor = nullptr;
    Describer describer = nullptr;
    const TypeMeta* elementType = nullptr;
    int32_t rank = 0;
    std::vector<const TypeMeta*> genericArguments;
    const TypeMeta* underlying = nullptr;
    const ListOps* listOps = nullptr;
    const MapOps* mapOps = nullptr;
    const ArrayOps* arrayOps = nullptr;
  };
  explicit TypeMeta(Shell shell);

  void AddMember(std::unique_ptr<MemberMeta> member);
  void AddAttribute(AttributeFactory make) { mAttributes.Add(std::move(make)); }
  void AddConstructor(ArgConstructor ctor) { mArgConstructors.push_back(std::move(ctor)); }
  void AddEnumMember(std::string name, int64_t value) {
    mEnumMembers.push_back(EnumMember{std::move(name), value, {}});
    mEnumAttributeFactories.emplace_back();
  }
  // Adds an attribute to the enum member of that name; false when none.
  bool AddEnumMemberAttribute(std::string_view member, AttributeFactory make);
  const std::vector<EnumMember>& EnumMembersUnbuilt() const { return mEnumMembers; }
  // Describes the type's members now, so that every type its fields name
  // exists.
  void Describe() const { EnsureDescribed(); }
  // The member most recently added (for attaching attributes).
  MemberMeta& LastMember() { return *mOwnMembers.back(); }
  MemberMeta* FindOwnMember(std::string_view name);
  // Makes a zero value of a value type.
  void SetZeroValue(std::function<Dyn()> zero) { mZero = std::move(zero); }
  void SetArrayTypeOf(int32_t rank, const TypeMeta* arrayType) const;

 private:
  void EnsureDescribed() const;
  void BuildMemberLists() const;
  const TypeMeta* FindArrayType(int32_t rank) const;

  std::string mName;
  std::string mFullName;
  TypeKind mKind;
  bool mAbstract;
  bool mCollection;
  std::type_index mCppType;
  const TypeMeta* mBaseType = nullptr;
  std::vector<const TypeMeta*> mInterfaces;
  Constructor mConstructor;
  Describer mDescriber;
  const TypeMeta* mElementType;
  int32_t mRank;
  std::vector<const TypeMeta*> mGenericArguments;
  const TypeMeta* mUnderlying;
  const ListOps* mListOps;
  const MapOps* mMapOps;
  const ArrayOps* mArrayOps;
  std::function<Dyn()> mZero;

  mutable Once mDescribed;
  mutable Once mListed;
  // Filled once by the describer.
  std::vector<std::unique_ptr<MemberMeta>> mOwnMembers;
  LazyAttributes mAttributes;
  std::vector<ArgConstructor> mArgConstructors;
  mutable std::vector<EnumMember> mEnumMembers;
  std::vector<std::vector<AttributeFactory>> mEnumAttributeFactories;
  mutable Once mEnumAttributesBuilt;
  // Filled once from the own members and the bases'.
  mutable std::vector<const MemberMeta*> mFields, mProperties, mMethods;
  // Field and property names hashed once, for lookups per data element.
  struct MemberIndex {
    // The first member of each name, in list order (own before inherited).
    void Build(std::span<const MemberMeta* const> members);
    const MemberMeta* Find(std::string_view name) const noexcept;
    std::vector<std::pair<uint64_t, const MemberMeta*>> slots;  // power of two; null is free
  };
  mutable MemberIndex mFieldIndex, mPropertyIndex;
  mutable Once mFieldsByNameBuilt;
  mutable std::vector<const MemberMeta*> mFieldsByName;
  mutable std::vector<std::pair<std::string_view, const MemberMeta*>> mMethodIndex;

  mutable std::mutex mArrayTypesLock;
  mutable std::vector<std::pair<int32_t, const TypeMeta*>> mArrayTypes;
};

}  // namespace CommonLang
