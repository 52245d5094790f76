#include "base/binding/type_meta.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/binding/dyn.h"
#include "base/binding/name_order.h"
#include "base/binding/text_internal.h"
#include "base/binding/type_of.h"
#include "base/binding/type_registry.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}


// Byte width of an enum's underlying integer.
int UnderlyingBytes(const TypeMeta* underlying) {
  if (underlying == nullptr) return 4;
  const std::string& n = underlying->FullName();
  if (n == "int8" || n == "uint8") return 1;
  if (n == "int16" || n == "uint16") return 2;
  if (n == "int64" || n == "uint64") return 8;
  return 4;
}

bool UnderlyingSigned(const TypeMeta* underlying) {
  return underlying == nullptr || underlying->FullName().rfind("int", 0) == 0;
}

// Normalises a number to the underlying width: truncated, then sign- or
// zero-extended back to 64 bits.
int64_t FitUnderlying(const TypeMeta* underlying, int64_t v) {
  const int bytes = UnderlyingBytes(underlying);
  if (bytes == 8) return v;
  const int bits = bytes * 8;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  uint64_t u = static_cast<uint64_t>(v) & mask;
  if (UnderlyingSigned(underlying) && (u >> (bits - 1)) != 0) u |= ~mask;
  return static_cast<int64_t>(u);
}

uint64_t UnsignedBits(const TypeMeta* underlying, int64_t v) {
  const int bytes = UnderlyingBytes(underlying);
  if (bytes == 8) return static_cast<uint64_t>(v);
  return static_cast<uint64_t>(v) & ((uint64_t{1} << (bytes * 8)) - 1);
}

void BuildIndex(const std::vector<const MemberMeta*>& members,
                std::vector<std::pair<std::string_view, const MemberMeta*>>& index) {
  index.clear();
  index.reserve(members.size());
  for (const auto* m : members) index.emplace_back(m->Name(), m);
  std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

uint64_t NameHash(std::string_view name) noexcept {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

void TypeMeta::MemberIndex::Build(std::span<const MemberMeta* const> members) {
  size_t n = 8;
  while (n < members.size() * 2) n *= 2;
  slots.assign(n, {0, nullptr});
  for (const MemberMeta* m : members) {
    if (Find(m->Name()) != nullptr) continue;  // hidden by an earlier one
    const uint64_t h = NameHash(m->Name());
    size_t i = static_cast<size_t>(h) & (n - 1);
    while (slots[i].second != nullptr) i = (i + 1) & (n - 1);
    slots[i] = {h, m};
  }
}

const MemberMeta* TypeMeta::MemberIndex::Find(std::string_view name) const noexcept {
  if (slots.empty()) return nullptr;
  const uint64_t h = NameHash(name);
  const size_t mask = slots.size() - 1;
  for (size_t i = static_cast<size_t>(h) & mask; slots[i].second != nullptr; i = (i + 1) & mask)
    if (slots[i].first == h && slots[i].second->Name() == name) return slots[i].second;
  return nullptr;
}

const AttributeList& LazyAttributes::Get() const {
  mBuilt.Run([this] {
    AttributeList made;
    made.reserve(mFactories.size());
    for (const auto& make : mFactories) made.push_back(make());
    mList = std::move(made);
  });
  return mList;
}

Dyn MemberMeta::Invoke(Object*, std::span<const Dyn>) const {
  throw InvalidOperationException("Member " + mName + " is not a method.");
}

TypeMeta::TypeMeta(Shell shell)
    : mName(std::move(shell.name)),
      mFullName(std::move(shell.fullName)),
      mKind(shell.kind),
      mAbstract(shell.abstract),
      mCollection(shell.collection),
      mCppType(shell.cppType),
      mConstructor(shell.constructor),
      mDescriber(shell.describer),
      mElementType(shell.elementType),
      mRank(shell.rank),
      mGenericArguments(std::move(shell.genericArguments)),
      mUnderlying(shell.underlying),
      mListOps(shell.listOps),
      mMapOps(shell.mapOps),
      mArrayOps(shell.arrayOps) {
  for (const TypeMeta* super : shell.supertypes) {
    if (super->IsInterface()) {
      mInterfaces.push_back(super);
    } else if (super != &ObjectType()) {
      if (mBaseType != nullptr && mBaseType != super)
        throw InvalidOperationException(mFullName + " lists two base classes: " + mBaseType->FullName() + " and " +
                                        super->FullName());
      mBaseType = super;
    }
  }
  // Every type but interfaces and the root derives from the root.
  if (mBaseType == nullptr && mKind != TypeKind::Interface && mFullName != "object") mBaseType = &ObjectType();
}

bool TypeMeta::IsAssignableFrom(const TypeMeta& other) const {
  if (this == &other) return true;
  if (mKind == TypeKind::Class && mBaseType == nullptr && mFullName == "object") return true;  // the root
  for (const TypeMeta* t = &other; t != nullptr; t = t->mBaseType) {
    if (t == this) return true;
    if (mKind == TypeKind::Interface) {
      for (const TypeMeta* i : t->mInterfaces)
        if (IsAssignableFrom(*i)) return true;
    }
  }
  return false;
}

bool TypeMeta::IsInstance(const Dyn& value) const { return !value.IsNull() && IsAssignableFrom(*value.Type()); }

void TypeMeta::EnsureDescribed() const {
  mDescribed.Run([this] {
    if (mDescriber != nullptr) mDescriber(const_cast<TypeMeta&>(*this));
  });
}

void TypeMeta::BuildMemberLists() const {
  mListed.Run([this] {
    EnsureDescribed();
    for (const auto& m : mOwnMembers) {
      switch (m->Kind()) {
        case MemberKind::Field:
          mFields.push_back(m.get());
          break;
        case MemberKind::Property:
          mProperties.push_back(m.get());
          break;
        case MemberKind::Method:
          mMethods.push_back(m.get());
          break;
      }
    }
    if (mBaseType != nullptr) {
      const auto inherit = [](std::span<const MemberMeta* const> from, std::vector<const MemberMeta*>& to) {
        for (const MemberMeta* m : from)
          if (!m->IsStatic()) to.push_back(m);
      };
      inherit(mBaseType->Fields(), mFields);
      inherit(mBaseType->Properties(), mProperties);
      inherit(mBaseType->Methods(), mMethods);
    }
    mFieldIndex.Build(mFields);
    mPropertyIndex.Build(mProperties);
    BuildIndex(mMethods, mMethodIndex);
  });
}

std::span<const MemberMeta* const> TypeMeta::Fields() const {
  BuildMemberLists();
  return mFields;
}

std::span<const MemberMeta* const> TypeMeta::Properties() const {
  BuildMemberLists();
  return mProperties;
}

std::span<const MemberMeta* const> TypeMeta::Methods() const {
  BuildMemberLists();
  return mMethods;
}

const MemberMeta* TypeMeta::GetField(std::string_view name) const {
  BuildMemberLists();
  return mFieldIndex.Find(name);
}

const MemberMeta* TypeMeta::GetProperty(std::string_view name) const {
  BuildMemberLists();
  return mPropertyIndex.Find(name);
}

const MemberMeta* TypeMeta::GetMethod(std::string_view name) const {
  BuildMemberLists();
  auto it = std::lower_bound(mMethodIndex.begin(), mMethodIndex.end(), name,
                             [](const auto& e, std::string_view n) { return e.first < n; });
  if (it == mMethodIndex.end() || it->first != name) return nullptr;
  const MemberMeta* first = it->second;
  // The same signature again is an override of a base's method; another
  // signature makes the name ambiguous.
  for (auto next = it + 1; next != mMethodIndex.end() && next->first == name; ++next) {
    const auto a = first->ParameterTypes();
    const auto b = next->second->ParameterTypes();
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end()))
      throw AmbiguousMatchException("Ambiguous match found for method " + std::string(name) + ".");
  }
  return first;
}

std::span<const MemberMeta* const> TypeMeta::InstanceFieldsByName() const {
  mFieldsByNameBuilt.Run([this] {
    std::vector<const MemberMeta*> list;
    for (const MemberMeta* f : Fields())
      if (!f->IsStatic() && GetField(f->Name()) == f) list.push_back(f);
    std::stable_sort(list.begin(), list.end(), [](const MemberMeta* a, const MemberMeta* b) {
      return CompareNames(a->Name(), b->Name()) < 0;
    });
    mFieldsByName = std::move(list);
  });
  return mFieldsByName;
}

const AttributeList& TypeMeta::Attributes() const {
  EnsureDescribed();
  return mAttributes.Get();
}

Dyn TypeMeta::CreateInstance(std::span<const Dyn> args) const {
  if (mKind == TypeKind::Interface) throw MemberAccessException("Cannot create an instance of an interface.");
  if (mAbstract) throw MemberAccessException("Cannot create an abstract class.");
  if (args.empty()) {
    if (mConstructor != nullptr) return Dyn(mConstructor());
    if (mZero) return mZero();
    if (mArrayOps != nullptr) {
      std::vector<int32_t> zeros(static_cast<size_t>(mRank), 0);
      return Dyn(mArrayOps->create(zeros));
    }
    throw MissingMethodException("No parameterless constructor defined for type '" + mFullName + "'.");
  }
  EnsureDescribed();
  for (const auto& ctor : mArgConstructors) {
    Dyn out;
    if (ctor(args, out)) return out;
  }
  throw MissingMethodException("Constructor on type '" + mFullName + "' not found.");
}

Ref<Object> TypeMeta::CreateArray(std::span<const int32_t> lengths) const {
  for (const int32_t n : lengths)
    if (n < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");
  const TypeMeta* array = ArrayTypeOf(static_cast<int32_t>(lengths.size()));
  if (array == nullptr || array->mArrayOps == nullptr)
    throw NotSupportedException("No array of rank " + std::to_string(lengths.size()) + " of " + mFullName + " is known.");
  return array->mArrayOps->create(lengths);
}

const TypeMeta* TypeMeta::FindArrayType(int32_t rank) const {
  std::lock_guard<std::mutex> g(mArrayTypesLock);
  for (const auto& [r, t] : mArrayTypes)
    if (r == rank) return t;
  return nullptr;
}

const TypeMeta* TypeMeta::ArrayTypeOf(int32_t rank) const {
  if (const TypeMeta* t = FindArrayType(rank)) return t;
  // Maybe an array type that an undescribed type's field names.
  if (!TypeRegistry::Global().DescribeRegistered()) return nullptr;
  return FindArrayType(rank);
}

void TypeMeta::SetArrayTypeOf(int32_t rank, const TypeMeta* arrayType) const {
  std::lock_guard<std::mutex> g(mArrayTypesLock);
  for (const auto& [r, t] : mArrayTypes)
    if (r == rank) return;
  mArrayTypes.emplace_back(rank, arrayType);
}

void TypeMeta::AddMember(std::unique_ptr<MemberMeta> member) { mOwnMembers.push_back(std::move(member)); }

MemberMeta* TypeMeta::FindOwnMember(std::string_view name) {
  for (auto& m : mOwnMembers)
    if (m->Name() == name) return m.get();
  return nullptr;
}

const std::vector<EnumMember>& TypeMeta::EnumMembers() const {
  EnsureDescribed();
  mEnumAttributesBuilt.Run([this] {
    for (size_t i = 0; i < mEnumMembers.size(); ++i)
      for (const auto& make : mEnumAttributeFactories[i]) mEnumMembers[i].attributes.push_back(make());
  });
  return mEnumMembers;
}

bool TypeMeta::AddEnumMemberAttribute(std::string_view member, AttributeFactory make) {
  for (size_t i = 0; i < mEnumMembers.size(); ++i) {
    if (mEnumMembers[i].name == member) {
      mEnumAttributeFactories[i].push_back(std::move(make));
      return true;
    }
  }
  return false;
}

Str TypeMeta::EnumName(int64_t value) const {
  const int64_t v = FitUnderlying(mUnderlying, value);
  for (const auto& m : EnumMembers())
    if (m.value == v) return Str(m.name);
  return Str();
}

std::vector<int64_t> TypeMeta::EnumValues() const {
  std::vector<int64_t> values;
  for (const auto& m : EnumMembers()) values.push_back(m.value);
  std::stable_sort(values.begin(), values.end(), [this](int64_t a, int64_t b) {
    return UnsignedBits(mUnderlying, a) < UnsignedBits(mUnderlying, b);
  });
  return values;
}

bool TypeMeta::IsEnumDefined(int64_t value) const {
  const int64_t v = FitUnderlying(mUnderlying, value);
  for (const auto& m : EnumMembers())
    if (m.value == v) return true;
  return false;
}

Dyn TypeMeta::EnumFromNumber(int64_t number) const { return Dyn::Enum(*this, FitUnderlying(mUnderlying, number)); }

Dyn TypeMeta::ParseEnum(std::string_view text, bool ignoreCase) const {
  if (!IsEnum()) throw ArgumentException("Type provided must be an Enum.", "enumType");
  const std::string_view trimmed = detail::TrimAscii(text);
  if (trimmed.empty())
    throw ArgumentException("Must specify valid information for parsing in the string.", "value");
  const char c0 = trimmed.front();
  if ((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '+') {
    std::string_view digits = trimmed;
    if (c0 == '+') digits.remove_prefix(1);
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec == std::errc::result_out_of_range) throw OverflowException("Value was either too large or too small for the enum.");
    if (ec != std::errc() || end != digits.data() + digits.size())
      throw ArgumentException("Requested value '" + std::string(trimmed) + "' was not found.", "value");
    return EnumFromNumber(n);
  }
  int64_t result = 0;
  std::string_view rest = trimmed;
  for (;;) {
    const size_t comma = rest.find(',');
    const std::string_view name = detail::TrimAscii(rest.substr(0, comma));
    bool found = false;
    for (const auto& m : EnumMembers()) {
      if (ignoreCase ? EqualsIgnoreCase(m.name, name) : m.name == name) {
        result |= m.value;
        found = true;
        break;
      }
    }
    if (!found) throw ArgumentException("Requested value '" + std::string(name) + "' was not found.", "value");
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return EnumFromNumber(result);
}

}  // namespace CommonLang
