/*
 * Turns C++ classes and enums into TypeMeta descriptions through which data can read, write, call
 * and construct them as Dyn values. The type macros define StaticType, whose first call builds a
 * shell with MakeClassType; the describer stored in that shell later runs the member block through
 * a TypeBuilder, which appends MemberMeta objects to the TypeMeta. Instance members then use
 * OwnerAs to get from an Object to the class, and DynTraits to box and unbox values. Enums follow
 * the same two steps through MakeEnumType and EnumBuilder. Attributes are stored as factories, not
 * as built objects.
 */
#pragma once

// Registering a type's description: one short block per class in its .cpp.
//
//   // unit_info.h
//   class UnitInfo : public Object, public IExternalizable {
//     CL_REFLECT(UnitInfo)
//     int32_t ID = 0;
//     Str Name;
//     ...
//   };
//
//   // unit_info.cpp
//   CL_TYPE(UnitInfo, "CommonAI.Zone.UnitInfo", IExternalizable) {
//     t.Attr<MessageTypeAttribute>(0x4001);
//     CL_FIELDS(t, ID, Name);
//     t.Member("ID").Attr<DescAttribute>("ID", "", false);
//     t.Property("Level", &UnitInfo::GetLevel);
//   }
//
// The macro arguments after the full name are the supertypes (the base
// class, when it is described, and the interfaces). Fields are listed in
// declaration order; the order is visible to data, and debug builds check
// it. The block runs once, on first use of the type's members.

#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/exceptions.h"

namespace CommonLang {

namespace detail {

// Gives the C inside `owner`, whose type must be the declaring type or one that it is assignable
// from. The result points into the owner and holds no reference, so it is valid only while the
// owner lives.
template <class C>
const C* OwnerAs(const Object* owner, const TypeMeta& declaring) {
  if (owner == nullptr) throw ArgumentNullException("obj", "Non-static field requires a target.");
  // Comparing addresses is the quick path and works because StaticType keeps one TypeMeta per
  // type. Only an owner of another type, such as a derived class, needs the assignability test.
  if (&owner->GetTypeMeta() != &declaring && !declaring.IsAssignableFrom(owner->GetTypeMeta()))
    throw ArgumentException("Object does not match target type.", "obj");
  if constexpr (std::is_base_of_v<Object, C>) {
    // static_cast checks nothing itself; it relies on the type test above.
    return static_cast<const C*>(owner);
  } else if constexpr (std::is_polymorphic_v<C>) {
    // C and Object are unrelated classes here, so static_cast would not compile; dynamic_cast
    // crosses from one base of the object to the other.
    return dynamic_cast<const C*>(owner);  // an interface of the object
  } else {
    // A plain record has no Object base, so its owner is the Box that carries it. Writes through
    // the result change the record inside that box.
    return &static_cast<const Box<C>*>(owner)->value;  // a boxed value record
  }
}

template <class C>
C* OwnerAs(Object* owner, const TypeMeta& declaring) {
  // The caller passed a non-const Object, so the cast only gives back the access it already had.
  return const_cast<C*>(OwnerAs<C>(static_cast<const Object*>(owner), declaring));
}

// Stores `value` into `out`, or throws the member's assignment error.
template <class M>
void AssignFromDyn(M& out, const Dyn& value, const MemberMeta& member) {
  // Tested before unboxing, so a null stored into an int32_t member gives 0 and does not throw. A
  // null for a reference type goes on to TryUnbox, which decides.
  if (value.IsNull() && member.ValueType().IsValueType()) {
    out = M{};  // null gives a value type's zero value
    return;
  }
  if (!DynTraits<M>::TryUnbox(value, out)) {
    throw ArgumentException("Object of type '" + (value.Type() ? value.Type()->FullName() : std::string("null")) +
                                "' cannot be converted to type '" + member.ValueType().FullName() + "'.",
                            "value");
  }
}

// An instance field reached through a member pointer. Reads box the field, and writes go straight
// into the object's storage, without running a setter of the class.
template <class C, class M>
class FieldMeta final : public MemberMeta {
 public:
  FieldMeta(const char* name, M C::*field, const TypeMeta& declaring)
      : MemberMeta(name, MemberKind::Field, &TypeOf<M>(), &declaring), mField(field) {
    mHasGetter = true;
    mHasSetter = true;
  }
  Dyn GetValue(const Object* owner) const override {
    return DynTraits<M>::Box(OwnerAs<C>(owner, *mDeclaringType)->*mField);
  }
  void SetValue(Object* owner, const Dyn& value) const override {
    AssignFromDyn(OwnerAs<C>(owner, *mDeclaringType)->*mField, value, *this);
  }
  M C::*Pointer() const { return mField; }

 private:
  M C::*mField;
};

// A static field, kept as a plain pointer: the variable must live as long as the description,
// which is the whole process. The owner argument is ignored, so null is accepted.
template <class M>
class StaticFieldMeta final : public MemberMeta {
 public:
  StaticFieldMeta(const char* name, M* field, const TypeMeta& declaring)
      : MemberMeta(name, MemberKind::Field, &TypeOf<M>(), &declaring), mField(field) {
    mStatic = true;
    mHasGetter = true;
    mHasSetter = true;
  }
  Dyn GetValue(const Object*) const override { return DynTraits<M>::Box(*mField); }
  void SetValue(Object*, const Dyn& value) const override { AssignFromDyn(*mField, value, *this); }

 private:
  M* mField;
};

// A constant, held as the description's own value and not as a pointer to a variable. It does not
// set mHasSetter, and SetValue throws if it is called anyway.
template <class M>
class ConstMeta final : public MemberMeta {
 public:
  ConstMeta(const char* name, M value, const TypeMeta& declaring)
      : MemberMeta(name, MemberKind::Field, &TypeOf<M>(), &declaring), mValue(std::move(value)) {
    mStatic = true;
    mLiteral = true;
    mHasGetter = true;
  }
  Dyn GetValue(const Object*) const override { return DynTraits<M>::Box(mValue); }
  void SetValue(Object*, const Dyn&) const override {
    throw InvalidOperationException("Cannot set a constant field.");
  }

 private:
  M mValue;
};

// A property over two callables, either of which may be empty. The getter and setter flags mirror
// that, and using an empty one throws InvalidOperationException, not std::bad_function_call.
template <class C, class M>
class PropertyMeta final : public MemberMeta {
 public:
  using Getter = std::function<M(const C&)>;
  using Setter = std::function<void(C&, M)>;
  PropertyMeta(const char* name, Getter get, Setter set, const TypeMeta& declaring)
      : MemberMeta(name, MemberKind::Property, &TypeOf<M>(), &declaring),
        mGet(std::move(get)),
        mSet(std::move(set)) {
    mHasGetter = static_cast<bool>(mGet);
    mHasSetter = static_cast<bool>(mSet);
  }
  Dyn GetValue(const Object* owner) const override {
    if (!mGet) throw InvalidOperationException("Property get method not found.");
    return DynTraits<M>::Box(mGet(*OwnerAs<C>(owner, *mDeclaringType)));
  }
  void SetValue(Object* owner, const Dyn& value) const override {
    if (!mSet) throw InvalidOperationException("Property set method not found.");
    // The value is converted into a local first, so one of a wrong type throws before the owner is
    // checked or the setter runs. This needs M to be default constructible.
    M v{};
    AssignFromDyn(v, value, *this);
    mSet(*OwnerAs<C>(owner, *mDeclaringType), std::move(v));
  }

 private:
  Getter mGet;
  Setter mSet;
};

// Thrown by MemberMeta::Invoke with the method's own failure as its cause.
class TargetInvocationException : public Exception {
 public:
  explicit TargetInvocationException(std::exception_ptr inner)
      : Exception("Exception has been thrown by the target of an invocation.", std::move(inner)) {}
  const char* KindName() const noexcept override { return "TargetInvocationException"; }
};

// A method called through Dyn arguments. R and A are the types of its signature, but descriptions
// and storage use the decayed ones: a const Str& parameter is described, converted and held as a
// Str.
template <class C, class R, class... A>
class MethodMeta final : public MemberMeta {
 public:
  using Fn = std::function<R(C&, A...)>;
  MethodMeta(const char* name, Fn fn, const TypeMeta& declaring)
      : MemberMeta(name, MemberKind::Method, &ResultType(), &declaring), mFn(std::move(fn)) {
    mParameterTypes = {&TypeOf<std::decay_t<A>>()...};
  }
  Dyn GetValue(const Object*) const override {
    throw InvalidOperationException("A method has no value; invoke it.");
  }
  void SetValue(Object*, const Dyn&) const override {
    throw InvalidOperationException("A method has no value; invoke it.");
  }
  Dyn Invoke(Object* owner, std::span<const Dyn> args) const override {
    if (args.size() != sizeof...(A)) throw ArgumentException("Parameter count mismatch.", "parameters");
    C* self = OwnerAs<C>(owner, *mDeclaringType);
    return Call(*self, args, std::index_sequence_for<A...>());
  }

 private:
  static const TypeMeta& ResultType() {
    if constexpr (std::is_void_v<R>) {
      // There is no value to describe, so a void method reports the root object type as its
      // result, and Call returns an empty Dyn.
      return ObjectType();
    } else {
      return TypeOf<std::decay_t<R>>();
    }
  }
  template <size_t... I>
  Dyn Call(C& self, [[maybe_unused]] std::span<const Dyn> args, std::index_sequence<I...>) const {
    // One default-built slot per parameter keeps the converted arguments alive during the call,
    // since A may be a reference type. Whatever the method writes through a non-const reference
    // lands in these slots and is dropped.
    std::tuple<std::decay_t<A>...> values;
    ((ConvertArg(args[I], std::get<I>(values))), ...);
    // The arguments are converted before the try, so a wrong count, owner or argument type
    // surfaces as its own exception. Only a failure of the call itself, or of boxing its result,
    // is wrapped.
    try {
      if constexpr (std::is_void_v<R>) {
        mFn(self, std::get<I>(values)...);
        return Dyn();
      } else {
        return DynTraits<std::decay_t<R>>::Box(mFn(self, std::get<I>(values)...));
      }
    } catch (...) {
      throw TargetInvocationException(std::current_exception());
    }
  }
  template <class V>
  static void ConvertArg(const Dyn& d, V& out) {
    // Null is offered to TryUnbox first. If the type refuses it, the default value is passed
    // instead, 0 for an int32_t; if it accepts, control goes on to the call below, which unboxes
    // again.
    if (d.IsNull() && std::is_default_constructible_v<V> && !DynTraits<V>::TryUnbox(d, out)) {
      out = V{};
      return;
    }
    if (!DynTraits<V>::TryUnbox(d, out)) throw ArgumentException("Object of a wrong type passed as an argument.", "parameters");
  }

  Fn mFn;
};

// The signature of a callable taking the object first: R(Self, A...).
template <class F>
struct CallableSig : CallableSig<decltype(&F::operator())> {};
// The base case: S is the first parameter type and A holds the rest. Lambdas reach it through the
// type of their operator(), which therefore must not be overloaded or a template.
template <class R, class S, class... A>
struct CallableSig<R (*)(S, A...)> {
  using Result = R;
  using SelfArg = S;
};
template <class L, class R, class S, class... A>
struct CallableSig<R (L::*)(S, A...) const> : CallableSig<R (*)(S, A...)> {};
// A mutable lambda has a non-const operator(), which the form above does not match.
template <class L, class R, class S, class... A>
struct CallableSig<R (L::*)(S, A...)> : CallableSig<R (*)(S, A...)> {};

// Member pointer offsets, for the debug check of declaration order. The
// Itanium ABI that both supported compilers use represents a data member
// pointer as its byte offset.
template <class C, class M>
ptrdiff_t OffsetOf(M C::*field) {
  // Stops the build on an ABI where a data member pointer is not one word, because the copy below
  // would then not give an offset.
  static_assert(sizeof(field) == sizeof(ptrdiff_t));
  ptrdiff_t offset;
  // The language has no cast from a data member pointer to an integer, so the bytes are copied.
  std::memcpy(&offset, &field, sizeof offset);
  return offset;
}

// Throws InvalidOperationException unless `offset` is greater than `last`, then stores it there
// for the next call. Offsets 0, 4, 8 pass; with 0, 8, 4 the third call throws.
void CheckFieldOrder(const TypeMeta& type, const char* name, ptrdiff_t offset, ptrdiff_t& last);

// A factory that builds attribute A from copies of the declaration's
// arguments, when the attribute is first read.
template <class A, class... Args>
AttributeFactory AttributeMaker(Args&&... args) {
  // The arguments are stored decayed, so a string literal is kept as a const char* and its
  // characters are not copied. A character array passed here has to outlive the factory.
  return [tuple = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)]() -> Ref<Attribute> {
    // The tuple is only read, never moved from, so a second run of the factory would build another
    // attribute from the same arguments.
    return std::apply([](const auto&... a) { return std::static_pointer_cast<Attribute>(New<A>(a...)); }, tuple);
  };
}

}  // namespace detail

// Attaches attributes to one member.
class MemberBuilder {
 public:
  // Points at a member that the TypeMeta owns, so copies of the builder act on the same member.
  explicit MemberBuilder(MemberMeta& member) : mMember(&member) {}
  template <class A, class... Args>
  MemberBuilder& Attr(Args&&... args) {
    mMember->AddAttribute(detail::AttributeMaker<A>(std::forward<Args>(args)...));
    return *this;
  }
  MemberBuilder& InitOnly() {
    mMember->SetInitOnly(true);
    return *this;
  }

 private:
  MemberMeta* mMember;
};

// Fills one TypeMeta, in the order of the calls. Self lets CL_FIELD_ name the class when all it
// has is the builder.
template <class C>
class TypeBuilder {
 public:
  using Self = C;
  explicit TypeBuilder(TypeMeta& meta) : mMeta(meta) {}

  template <class A, class... Args>
  TypeBuilder& Attr(Args&&... args) {
    mMeta.AddAttribute(detail::AttributeMaker<A>(std::forward<Args>(args)...));
    return *this;
  }

  template <class M>
  MemberBuilder Field(const char* name, M C::*field) {
#ifndef NDEBUG
    // Runs before the member is added, so a misplaced field throws and is not registered. Static
    // fields, constants and properties skip the check, so they may stand anywhere between the
    // fields.
    detail::CheckFieldOrder(mMeta, name, detail::OffsetOf(field), mLastOffset);
#endif
    // AddMember takes ownership, so the builder below is given the member as the TypeMeta holds
    // it.
    mMeta.AddMember(std::make_unique<detail::FieldMeta<C, M>>(name, field, mMeta));
    return MemberBuilder(mMeta.LastMember());
  }

  template <class M>
  MemberBuilder StaticField(const char* name, M* field) {
    mMeta.AddMember(std::make_unique<detail::StaticFieldMeta<M>>(name, field, mMeta));
    return MemberBuilder(mMeta.LastMember());
  }

  template <class M>
  MemberBuilder Const(const char* name, M value) {
    mMeta.AddMember(std::make_unique<detail::ConstMeta<M>>(name, std::move(value), mMeta));
    return MemberBuilder(mMeta.LastMember());
  }

  // A read-only property from a const getter.
  template <class R>
  MemberBuilder Property(const char* name, R (C::*get)() const) {
    using M = std::decay_t<R>;
    // The nullptr becomes an empty std::function, which marks the property as having no setter.
    // Because of `-> M` the lambda returns a value even when the getter returns a reference.
    return AddProperty<M>(name, [get](const C& c) -> M { return (c.*get)(); }, nullptr);
  }
  // A read-write property from a getter and a setter.
  template <class R, class S>
  MemberBuilder Property(const char* name, R (C::*get)() const, void (C::*set)(S)) {
    using M = std::decay_t<R>;
    // S is deduced apart from R, so a getter that returns Str can be paired with a setter that
    // takes const Str&.
    return AddProperty<M>(name, [get](const C& c) -> M { return (c.*get)(); },
                          [set](C& c, M v) { (c.*set)(std::move(v)); });
  }
  // A property from free callables: M get(const C&), void set(C&, M).
  template <class M>
  MemberBuilder PropertyFn(const char* name, std::function<M(const C&)> get,
                           std::function<void(C&, M)> set = nullptr) {
    return AddProperty<M>(name, std::move(get), std::move(set));
  }

  template <class R, class... A>
  MemberBuilder Method(const char* name, R (C::*fn)(A...) const) {
    // Wrapping the member pointer in a lambda lets const methods, non-const methods and free
    // callables share one MethodMeta form. The forward moves by-value parameters on and leaves
    // lvalue references as they are.
    return AddMethod<R, A...>(name, [fn](C& c, A... a) -> R { return (c.*fn)(std::forward<A>(a)...); });
  }
  template <class R, class... A>
  MemberBuilder Method(const char* name, R (C::*fn)(A...)) {
    return AddMethod<R, A...>(name, [fn](C& c, A... a) -> R { return (c.*fn)(std::forward<A>(a)...); });
  }

  // A method from a free callable R fn(C& self, A...): the adapter for
  // members whose own signature scripts cannot use (raw pointers,
  // references, undescribed types), handing out Refs or plain values.
  // Same-named methods are told apart by their argument count.
  template <class F>
  MemberBuilder MethodFn(const char* name, F fn) {
    using Sig = detail::CallableSig<std::decay_t<F>>;
    static_assert(std::is_same_v<typename Sig::SelfArg, C&> || std::is_same_v<typename Sig::SelfArg, const C&>,
                  "the callable takes the object (C& or const C&) first");
    // The null pointer is never read; it carries the signature as a type. For a lambda, Sig only
    // derives from CallableSig<R (*)(S, A...)>, and deduction accepts that base.
    return AddMethodFrom(name, std::move(fn), static_cast<Sig*>(nullptr));
  }

  // A public constructor taking these argument types.
  template <class... A>
  TypeBuilder& Constructor() {
    // Returning false says that the arguments do not fit this constructor. A failure inside the
    // constructor itself still comes out as an exception.
    mMeta.AddConstructor([](std::span<const Dyn> args, Dyn& out) {
      if (args.size() != sizeof...(A)) return false;
      return Construct<A...>(args, out, std::index_sequence_for<A...>());
    });
    return *this;
  }

  // Attributes for a member registered earlier in this block.
  MemberBuilder Member(std::string_view name) {
    MemberMeta* m = mMeta.FindOwnMember(name);
    // A misspelled name is found only when the block runs, which is at the first use of the type's
    // members and not at start-up.
    if (m == nullptr) throw InvalidOperationException("No member " + std::string(name) + " on " + mMeta.FullName());
    return MemberBuilder(*m);
  }

 private:
  template <class M>
  MemberBuilder AddProperty(const char* name, std::function<M(const C&)> get, std::function<void(C&, M)> set) {
    mMeta.AddMember(std::make_unique<detail::PropertyMeta<C, M>>(name, std::move(get), std::move(set), mMeta));
    return MemberBuilder(mMeta.LastMember());
  }
  // type_identity_t keeps `fn` out of template deduction, so a lambda can convert to the
  // std::function while R and A come from the explicit arguments.
  template <class R, class... A>
  MemberBuilder AddMethod(const char* name, std::type_identity_t<std::function<R(C&, A...)>> fn) {
    mMeta.AddMember(std::make_unique<detail::MethodMeta<C, R, A...>>(name, std::move(fn), mMeta));
    return MemberBuilder(mMeta.LastMember());
  }
  template <class F, class R, class S, class... A>
  MemberBuilder AddMethodFrom(const char* name, F fn, detail::CallableSig<R (*)(S, A...)>*) {
    // The callable is moved into the closure, so whatever it captured lives as long as the
    // registered member.
    return AddMethod<R, A...>(name, [fn = std::move(fn)](C& c, A... a) -> R { return fn(c, std::forward<A>(a)...); });
  }
  template <class... A, size_t... I>
  static bool Construct([[maybe_unused]] std::span<const Dyn> args, Dyn& out, std::index_sequence<I...>) {
    std::tuple<std::decay_t<A>...> values;
    // Arguments are unboxed from left to right, and the first misfit ends the attempt before a C
    // is built. Unlike in MethodMeta, a null that TryUnbox refuses is not replaced by a default
    // value.
    if (!(DynTraits<std::decay_t<A>>::TryUnbox(args[I], std::get<I>(values)) && ...)) return false;
    if constexpr (std::is_base_of_v<Object, C>) {
      out = Dyn(std::static_pointer_cast<Object>(New<C>(std::get<I>(values)...)));
    } else {
      // A class without an Object base cannot be handed out as a Ref<Object>, so the new value is
      // boxed.
      out = DynTraits<C>::Box(C(std::get<I>(values)...));
    }
    return true;
  }

  TypeMeta& mMeta;
  // Starts at -1 so that a first field at offset 0 passes the strictly-greater test. Release
  // builds keep the member but do not read it, hence the attribute.
  [[maybe_unused]] ptrdiff_t mLastOffset = -1;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(TypeMeta& meta) : mMeta(meta) {}
  EnumBuilder& Value(const char* name, E value) {
    // Values are widened to int64_t whatever the underlying type is, so the highest uint64_t value
    // is stored as -1.
    mMeta.AddEnumMember(name, static_cast<int64_t>(value));
    return *this;
  }
  template <class A, class... Args>
  EnumBuilder& Attr(Args&&... args) {
    mMeta.AddAttribute(detail::AttributeMaker<A>(std::forward<Args>(args)...));
    return *this;
  }
  // Attributes for one member.
  class MemberAttrs {
   public:
    // The name is copied, so the view passed in need not outlive this call.
    MemberAttrs(TypeMeta& meta, std::string_view name) : mMeta(&meta), mName(name) {}
    template <class A, class... Args>
    MemberAttrs& Attr(Args&&... args) {
      mMeta->AddEnumMemberAttribute(mName, detail::AttributeMaker<A>(std::forward<Args>(args)...));
      return *this;
    }

   private:
    TypeMeta* mMeta;
    std::string mName;
  };
  MemberAttrs Member(std::string_view name) {
    // CL_ENUM registers the listed values before it runs the block, so each of them can be found
    // here, whatever the order of the block.
    bool found = false;
    for (const auto& m : mMeta.EnumMembersUnbuilt())
      if (m.name == name) found = true;
    if (!found) throw InvalidOperationException("No member " + std::string(name) + " on " + mMeta.FullName());
    return MemberAttrs(mMeta, name);
  }

 private:
  TypeMeta& mMeta;
};

namespace detail {

// Splits "Ns.Outer+Inner" into its simple name "Inner".
std::string SimpleName(std::string_view fullName);

// Builds the shell: names, kind, supertypes and default construction. No member is registered
// here; that waits for `describer`. Each call allocates a new TypeMeta, so it must be made once
// per type, which the static in StaticType sees to.
template <class C, class... Supers>
const TypeMeta& MakeClassType(const char* fullName, TypeKind kind, bool isAbstract, TypeMeta::Describer describer) {
  static_assert((std::is_base_of_v<Supers, C> && ...), "every listed supertype must be a base of the class");
  TypeMeta::Shell shell;
  shell.name = SimpleName(fullName);
  shell.fullName = fullName;
  shell.kind = kind;
  // A class with pure virtual functions counts as abstract even when it was declared with CL_TYPE.
  shell.abstract = isAbstract || std::is_abstract_v<C>;
  shell.cppType = typeid(C);
  // Taking these addresses creates the descriptions of the supertypes first, if they do not exist
  // yet. Their member blocks are not needed for that.
  shell.supertypes = {&TypeOf<Supers>()...};
  shell.describer = describer;
  // The compile-time test keeps New<C>() from being instantiated for a class it could not build,
  // and the test inside honours CL_ABSTRACT_TYPE. A class without a default constructor gets no
  // function here and depends on Constructor<...>() in its block.
  if constexpr (std::is_base_of_v<Object, C> && std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
    if (!shell.abstract) shell.constructor = []() -> Ref<Object> { return New<C>(); };
  }
  auto* meta = new TypeMeta(std::move(shell));  // lives for the process
  // Only value records get a zero value here, a boxed C{}; classes that derive from Object are
  // left without one.
  if constexpr (!std::is_base_of_v<Object, C> && !std::is_abstract_v<C> && std::is_default_constructible_v<C> &&
                Boxable<C>) {
    meta->SetZeroValue([] { return DynTraits<C>::Box(C{}); });
  }
  return *meta;
}

// The enum counterpart of MakeClassType, also meant to run once per type, from the static in
// ClTypeOf.
template <class E>
const TypeMeta& MakeEnumType(const char* fullName, TypeMeta::Describer describer) {
  static_assert(std::is_enum_v<E>);
  TypeMeta::Shell shell;
  shell.name = SimpleName(fullName);
  shell.fullName = fullName;
  shell.kind = TypeKind::Enum;
  shell.cppType = typeid(E);
  shell.underlying = &TypeOf<std::underlying_type_t<E>>();
  shell.describer = describer;
  auto* meta = new TypeMeta(std::move(shell));
  // Zero is the default even when no member has that value. The lambda looks up TypeOf<E>() when
  // it is called, because the static that will hold this description is still being initialised
  // now.
  meta->SetZeroValue([] { return Dyn::Enum(TypeOf<E>(), 0); });
  return *meta;
}

}  // namespace detail
}  // namespace CommonLang

// ---- Macros ----

#define CL_CAT_(a, b) a##b
// The extra level lets __LINE__ expand before the paste; pasting directly would give the name
// clDescribe___LINE__.
#define CL_CAT(a, b) CL_CAT_(a, b)

// Inside a class deriving from Object: declares its description. Leaves
// the access public.
#define CL_REFLECT(Class)                                                               \
 public:                                                                                \
  static const ::CommonLang::TypeMeta& StaticType();                                    \
  const ::CommonLang::TypeMeta& GetTypeMeta() const override { return StaticType(); }

// Inside an interface or a value record (not deriving from Object).
#define CL_REFLECT_STATIC(Class) \
 public:                         \
  static const ::CommonLang::TypeMeta& StaticType();

// After an enum, at namespace scope.
#define CL_ENUM_DECLARE(Enum) const ::CommonLang::TypeMeta& ClTypeOf(Enum*)
// Inside the class that holds a nested enum.
#define CL_NESTED_ENUM_DECLARE(Enum) friend const ::CommonLang::TypeMeta& ClTypeOf(Enum*)

// Ends in an open function header, so the braces that follow the macro become the body of
// clDescribe_ plus the line number, with the builder in scope as `t`. Two uses in one source file
// therefore need different lines. The local static builds the description once, even when several
// threads make the first call.
#define CL_TYPE_IMPL_(Cls_, FullName, Kind, Abstract, ...)                                                 \
  static void CL_CAT(clDescribe_, __LINE__)(::CommonLang::TypeBuilder<Cls_> & t);                         \
  const ::CommonLang::TypeMeta& Cls_::StaticType() {                                                     \
    static const ::CommonLang::TypeMeta& meta =                                                           \
        ::CommonLang::detail::MakeClassType<Cls_ __VA_OPT__(, ) __VA_ARGS__>(                             \
            FullName, Kind, Abstract, [](::CommonLang::TypeMeta& m) {                                       \
              ::CommonLang::TypeBuilder<Cls_> t(m);                                                      \
              CL_CAT(clDescribe_, __LINE__)(t);                                                           \
            });                                                                                           \
    return meta;                                                                                          \
  }                                                                                                       \
  static void CL_CAT(clDescribe_, __LINE__)([[maybe_unused]] ::CommonLang::TypeBuilder<Cls_> & t)

// The description of a class; the arguments after the full name are its
// described supertypes. Followed by the member block.
#define CL_TYPE(Cls_, FullName, ...) \
  CL_TYPE_IMPL_(Cls_, FullName, ::CommonLang::TypeKind::Class, false __VA_OPT__(, ) __VA_ARGS__)
// A class that data may not instantiate, although C++ could.
#define CL_ABSTRACT_TYPE(Cls_, FullName, ...) \
  CL_TYPE_IMPL_(Cls_, FullName, ::CommonLang::TypeKind::Class, true __VA_OPT__(, ) __VA_ARGS__)
// Passes true for abstract, so MakeClassType registers no constructor function.
#define CL_INTERFACE_TYPE(Cls_, FullName, ...) \
  CL_TYPE_IMPL_(Cls_, FullName, ::CommonLang::TypeKind::Interface, true __VA_OPT__(, ) __VA_ARGS__)
// Takes no supertype arguments, so the description lists none. Goes with CL_REFLECT_STATIC, which
// declares StaticType without the GetTypeMeta override.
#define CL_STRUCT_TYPE(Cls_, FullName) \
  CL_TYPE_IMPL_(Cls_, FullName, ::CommonLang::TypeKind::Struct, false)

// For each: CL_FOR_EACH(m, ctx, a, b, c) expands to m(ctx, a) m(ctx, b) m(ctx, c).
#define CL_PARENS_ ()
// Four nested levels of four calls make the preprocessor rescan the text at least 256 times. A
// rescan expands one more list item, so a list far longer than that would be left partly
// unexpanded and fail to compile.
#define CL_EXPAND_(...) CL_EXPAND4_(CL_EXPAND4_(CL_EXPAND4_(CL_EXPAND4_(__VA_ARGS__))))
#define CL_EXPAND4_(...) CL_EXPAND3_(CL_EXPAND3_(CL_EXPAND3_(CL_EXPAND3_(__VA_ARGS__))))
#define CL_EXPAND3_(...) CL_EXPAND2_(CL_EXPAND2_(CL_EXPAND2_(CL_EXPAND2_(__VA_ARGS__))))
#define CL_EXPAND2_(...) CL_EXPAND1_(CL_EXPAND1_(CL_EXPAND1_(CL_EXPAND1_(__VA_ARGS__))))
#define CL_EXPAND1_(...) __VA_ARGS__
// An empty list expands to nothing, so CL_ENUM with no members is accepted.
#define CL_FOR_EACH(macro, ctx, ...) __VA_OPT__(CL_EXPAND_(CL_FOR_EACH_HELPER_(macro, ctx, __VA_ARGS__)))
// Emits the macro for the first item and leaves a postponed call for the rest. The helper's name
// and its parentheses meet only on the next rescan, because a macro is not expanded again inside
// its own expansion.
#define CL_FOR_EACH_HELPER_(macro, ctx, a1, ...) \
  macro(ctx, a1) __VA_OPT__(CL_FOR_EACH_AGAIN_ CL_PARENS_(macro, ctx, __VA_ARGS__))
#define CL_FOR_EACH_AGAIN_() CL_FOR_EACH_HELPER_

// The reference is stripped from the builder's type before Self is read. In a UnitInfo block,
// `Name` becomes t.Field("Name", &UnitInfo::Name), so renaming the C++ field also renames it for
// data.
#define CL_FIELD_(t, name) t.Field(#name, &std::remove_reference_t<decltype(t)>::Self::name);
// Registers fields by name, in declaration order.
#define CL_FIELDS(t, ...) CL_FOR_EACH(CL_FIELD_, t, __VA_ARGS__)

// The qualified E::name works for scoped and unscoped enums alike, and the registered name is the
// C++ spelling.
#define CL_ENUM_VALUE_(E, name) e.Value(#name, E::name);
// The description of an enum and its members, in declaration order.
// Followed by a block that may add attributes (`e.Member("A").Attr<...>()`).
#define CL_ENUM(Enum, FullName, ...)                                                                \
  static void CL_CAT(clDescribeEnum_, __LINE__)(::CommonLang::EnumBuilder<Enum> & e);               \
  const ::CommonLang::TypeMeta& ClTypeOf(Enum*) {                                                  \
    static const ::CommonLang::TypeMeta& meta =                                                    \
        ::CommonLang::detail::MakeEnumType<Enum>(FullName, [](::CommonLang::TypeMeta& m) {          \
          ::CommonLang::EnumBuilder<Enum> e(m);                                                    \
          CL_FOR_EACH(CL_ENUM_VALUE_, Enum, __VA_ARGS__)                                           \
          CL_CAT(clDescribeEnum_, __LINE__)(e);                                                    \
        });                                                                                        \
    return meta;                                                                                   \
  }                                                                                                \
  static void CL_CAT(clDescribeEnum_, __LINE__)([[maybe_unused]] ::CommonLang::EnumBuilder<Enum> & e)
