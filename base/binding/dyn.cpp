/*
 * Implements the dynamic value and the built-in type descriptions it points to. Constructors and
 * factories set the type pointer together with one payload: bits, text or object. A null type
 * pointer is the sole mark of a null value. Equals, GetHashCode and ToString then choose the
 * payload by testing the object, the type and the flags, in an order that matters. Built-in
 * descriptions are created on first use and never freed, so values can hold plain pointers to
 * them, and types can be compared by address.
 */
#include "base/binding/dyn.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/lang/composite_format.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

struct PrimitiveInfo {
  PrimitiveId id;
  const char* name;
};

// Must list each PrimitiveId exactly once: the length sizes the block, and each id picks the slot
// that gets constructed. The order of the rows is free.
constexpr std::array<PrimitiveInfo, 12> kPrimitives = {{
    {PrimitiveId::Bool, "bool"},
    {PrimitiveId::Char16, "char16"},
    {PrimitiveId::Int8, "int8"},
    {PrimitiveId::UInt8, "uint8"},
    {PrimitiveId::Int16, "int16"},
    {PrimitiveId::UInt16, "uint16"},
    {PrimitiveId::Int32, "int32"},
    {PrimitiveId::UInt32, "uint32"},
    {PrimitiveId::Int64, "int64"},
    {PrimitiveId::UInt64, "uint64"},
    {PrimitiveId::Float32, "float32"},
    {PrimitiveId::Float64, "float64"},
}};

TypeMeta::Shell BuiltinShell(const char* name, TypeKind kind, std::type_index cpp) {
  TypeMeta::Shell shell;
  shell.name = name;
  shell.fullName = name;
  shell.kind = kind;
  shell.cppType = cpp;
  return shell;
}

TypeMeta* MakeBuiltin(const char* name, TypeKind kind, std::type_index cpp) {
  return new TypeMeta(BuiltinShell(name, kind, cpp));  // lives for the process
}

std::type_index CppTypeOf(PrimitiveId id) {
  switch (id) {
    case PrimitiveId::Bool: return typeid(bool);
    case PrimitiveId::Char16: return typeid(char16_t);
    case PrimitiveId::Int8: return typeid(int8_t);
    case PrimitiveId::UInt8: return typeid(uint8_t);
    case PrimitiveId::Int16: return typeid(int16_t);
    case PrimitiveId::UInt16: return typeid(uint16_t);
    case PrimitiveId::Int32: return typeid(int32_t);
    case PrimitiveId::UInt32: return typeid(uint32_t);
    case PrimitiveId::Int64: return typeid(int64_t);
    case PrimitiveId::UInt64: return typeid(uint64_t);
    case PrimitiveId::Float32: return typeid(float);
    case PrimitiveId::Float64: return typeid(double);
  }
  return typeid(void);
}

bool IsFloat(PrimitiveId id) { return id == PrimitiveId::Float32 || id == PrimitiveId::Float64; }
bool IsSignedInt(PrimitiveId id) {
  return id == PrimitiveId::Int8 || id == PrimitiveId::Int16 || id == PrimitiveId::Int32 || id == PrimitiveId::Int64;
}

// The primitive descriptions side by side in one block, in id order, so
// that a description's place is its id.
TypeMeta* PrimitiveBlock() {
  // The block comes from plain operator new, which guarantees no more than this alignment.
  static_assert(alignof(TypeMeta) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  static TypeMeta* const block = [] {
    auto* out = static_cast<TypeMeta*>(::operator new(sizeof(TypeMeta) * kPrimitives.size()));  // lives for the process
    for (size_t i = 0; i < kPrimitives.size(); ++i) {
      const PrimitiveId pid = kPrimitives[i].id;
      TypeMeta* meta = new (out + static_cast<size_t>(pid))
          TypeMeta(BuiltinShell(kPrimitives[i].name, TypeKind::Primitive, CppTypeOf(pid)));
      // The zero is given as a callback because building a Dyn here would call PrimitiveBlock
      // again while its static is still being initialised.
      meta->SetZeroValue([pid] { return IsFloat(pid) ? Dyn::PrimitiveFloat(pid, 0) : Dyn::Primitive(pid, 0); });
    }
    return out;
  }();
  return block;
}

}  // namespace

const TypeMeta& PrimitiveType(PrimitiveId id) { return PrimitiveBlock()[static_cast<size_t>(id)]; }

PrimitiveId PrimitiveTypeId(const TypeMeta& type) {
  // Works back from address to id: the int32 description lies 6 * sizeof(TypeMeta) bytes into the
  // block, so the division gives 6, PrimitiveId::Int32. An address outside the block yields a
  // meaningless id, hence the precondition.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(&type) - reinterpret_cast<uintptr_t>(PrimitiveBlock());
  return static_cast<PrimitiveId>(offset / sizeof(TypeMeta));
}

const TypeMeta& StringType() {
  static const TypeMeta* meta = MakeBuiltin("string", TypeKind::String, typeid(Str));
  return *meta;
}

const TypeMeta& ObjectType() {
  static const TypeMeta* meta = [] {
    TypeMeta::Shell shell;
    shell.name = "object";
    shell.fullName = "object";
    shell.kind = TypeKind::Class;
    shell.cppType = typeid(Object);
    shell.constructor = []() -> Ref<Object> { return New<Object>(); };
    return new TypeMeta(std::move(shell));
  }();
  return *meta;
}

const TypeMeta& TypeOf(const Dyn& value) {
  if (value.IsNull()) throw ArgumentNullException("value");
  return *value.Type();
}

Dyn::Dyn(PrimitiveId id) : mType(&PrimitiveType(id)), mPrim(id), mPrimitive(true) {}

Dyn::Dyn(const Str& v) {
  if (v.IsNull()) return;
  mType = &StringType();
  mText = v;
}

Dyn::Dyn(Str&& v) {
  if (v.IsNull()) return;
  mType = &StringType();
  mText = std::move(v);
}

Dyn::Dyn(Ref<Object> v) {
  if (v == nullptr) return;
  // The type must be read before the move, which leaves v empty.
  mType = &v->GetTypeMeta();
  mObject = std::move(v);
}

Dyn Dyn::Enum(const TypeMeta& type, int64_t raw) {
  Dyn d;
  d.mType = &type;
  // Neither the primitive nor the boxed flag is set; an enum is recognised by its type alone.
  d.mBits.i = raw;
  return d;
}

Dyn Dyn::Boxed(const TypeMeta& type, Ref<Object> box) {
  Dyn d;
  d.mType = &type;
  d.mObject = std::move(box);
  // Without this flag the value would pass for an object reference, and Equals would skip the
  // check that both types match.
  d.mBoxed = true;
  return d;
}

Dyn Dyn::Primitive(PrimitiveId id, int64_t raw) {
  Dyn d(id);
  if (IsFloat(id)) {
    // A float kind receives the number converted, not its bit pattern: raw 3 is stored as 3.0.
    d.mBits.d = static_cast<double>(raw);
  } else {
    // Equals compares all 64 bits, so raw has to be extended the way the typed constructors do it:
    // an int8 of -1 has every bit set.
    d.mBits.i = raw;
  }
  return d;
}

Dyn Dyn::PrimitiveFloat(PrimitiveId id, double value) {
  Dyn d(id);
  // Rounding to float first makes 0.1 stored here equal to a Dyn built from 0.1f, which would
  // otherwise differ in the low bits.
  d.mBits.d = id == PrimitiveId::Float32 ? static_cast<float>(value) : value;
  return d;
}

bool Dyn::IsText() const noexcept { return mType == &StringType(); }

bool Dyn::IsEnum() const noexcept { return mType != nullptr && mType->IsEnum(); }

bool Dyn::Equals(const Dyn& other) const {
  if (mType == nullptr || other.mType == nullptr) return mType == other.mType;
  // Object references come before the type comparison, so an object's own Equals may accept an
  // object of another type. A box never equals a reference.
  if (mObject != nullptr && !mBoxed) {
    return other.mObject != nullptr && !other.mBoxed && (mObject == other.mObject || mObject->Equals(*other.mObject));
  }
  if (mType != other.mType) return false;
  if (mPrimitive) {
    if (IsFloat(mPrim)) {
      // A boxed float equals itself even when it is not a number.
      return EqualityComparer<double>().Equals(mBits.d, other.mBits.d);
    }
    return mBits.u == other.mBits.u;
  }
  if (IsText()) return mText == other.mText;
  if (mBoxed) return mObject == other.mObject || mObject->Equals(*other.mObject);
  return mBits.i == other.mBits.i;  // enum
}

int32_t Dyn::GetHashCode() const {
  if (mType == nullptr) return 0;
  // Covers boxes as well as references, in step with Equals, which calls the object's Equals for
  // both.
  if (mObject != nullptr) return mObject->GetHashCode();
  if (IsText()) return HashText(mText.view());
  if (mPrimitive && IsFloat(mPrim)) return EqualityComparer<double>().GetHashCode(mBits.d);
  // The type is not mixed in: an int32 5 and an int64 5 share a hash though Equals tells them
  // apart. Equal values still hash alike, as a hash table needs.
  return EqualityComparer<int64_t>().GetHashCode(mBits.i);
}

Str Dyn::ToString() const {
  if (mType == nullptr) return Str("");
  if (mObject != nullptr) return mObject->ToString();
  if (IsText()) return mText;
  if (mPrimitive) {
    switch (mPrim) {
      case PrimitiveId::Bool: return Str(BoolToText(mBits.u != 0));
      case PrimitiveId::Char16: return Str::FromUtf16(std::u16string(1, static_cast<char16_t>(mBits.u)));
      case PrimitiveId::Float32: return Str(FloatToText(static_cast<float>(mBits.d)));
      case PrimitiveId::Float64: return Str(DoubleToText(mBits.d));
      default:
        // Signedness picks the union member: the largest uint64 prints as 18446744073709551615,
        // while the same bits read as signed would print -1.
        return Str(IsSignedInt(mPrim) ? std::to_string(mBits.i) : std::to_string(mBits.u));
    }
  }
  // An enum: its member's name, or the number when no member has it.
  Str name = mType->EnumName(mBits.i);
  if (!name.IsNull()) return name;
  return Str(std::to_string(mBits.i));
}

namespace detail {

void ThrowInheritedDescription(const TypeMeta& inherited, std::type_index cppType) {
  throw InvalidOperationException(std::string("A class without a description of its own passes for ") +
                                  inherited.FullName() + " (" + cppType.name() + "); give it CL_REFLECT and CL_TYPE.");
}

// Keeps one description per C++ type, told apart by type_index since they all share one name. The
// lock spans both search and insertion, so two threads cannot create two for the same type. The
// vector holds pointers, so references handed out stay valid when it grows.
const TypeMeta& OpaqueType(std::type_index cppType) {
  static std::mutex lock;
  static std::vector<TypeMeta*> made;
  std::lock_guard<std::mutex> g(lock);
  for (TypeMeta* t : made)
    if (t->CppType() == cppType) return *t;
  made.push_back(MakeBuiltin("<opaque>", TypeKind::Opaque, cppType));
  return *made.back();
}

}  // namespace detail
}  // namespace CommonLang
