#include "base/binding/type_registry.h"

#include <cctype>
#include <deque>
#include <mutex>

#include "base/binding/desc_attributes.h"
#include "base/binding/generic_types.h"
#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/io/net_message.h"
#include "base/lang/array.h"
#include "base/lang/decimal.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"
#include "base/lang/exceptions.h"
#include "base/math/formula.h"

namespace CommonLang {

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

CodeModule& CodeModule::AddType(const TypeMeta& type) {
  auto [it, added] = mByFoldedName.emplace(FoldCase(type.FullName()), &type);
  if (added) {
    mTypes.push_back(&type);
    type.Describe();
  }
  return *this;
}

const TypeMeta* CodeModule::FindType(std::string_view fullName) const { return FindFolded(FoldCase(fullName)); }

const TypeMeta* CodeModule::FindFolded(const std::string& foldedName) const {
  auto it = mByFoldedName.find(foldedName);
  return it == mByFoldedName.end() ? nullptr : it->second;
}

TypeRegistry::TypeRegistry() {
  auto primitives = std::make_unique<CodeModule>("Primitives");
  for (int i = 0; i <= static_cast<int>(PrimitiveId::Float64); ++i)
    primitives->AddType(PrimitiveType(static_cast<PrimitiveId>(i)));
  primitives->AddType(StringType());
  primitives->AddType(ObjectType());
  mModules.push_back(std::move(primitives));
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry* registry = new TypeRegistry();  // lives for the process
  return *registry;
}

CodeModule& TypeRegistry::AddModule(std::string_view fullName) {
  std::unique_lock<std::shared_mutex> g(mLock);
  for (auto& m : mModules)
    if (m->FullName() == fullName) return *m;
  mModules.push_back(std::make_unique<CodeModule>(std::string(fullName)));
  return *mModules.back();
}

std::vector<const CodeModule*> TypeRegistry::Modules() const {
  std::shared_lock<std::shared_mutex> g(mLock);
  std::vector<const CodeModule*> out;
  out.reserve(mModules.size());
  for (const auto& m : mModules) out.push_back(m.get());
  return out;
}

const TypeMeta* TypeRegistry::FindType(std::string_view fullName) const {
  std::shared_lock<std::shared_mutex> g(mLock);
  const std::string folded = FoldCase(fullName);
  for (const auto& m : mModules)
    if (const TypeMeta* t = m->FindFolded(folded)) return t;
  auto it = mConstructed.find(folded);
  return it == mConstructed.end() ? nullptr : it->second;
}

const CodeModule& TypeRegistry::LoadModule(std::string_view name) {
  throw NotSupportedException("Loading code module '" + std::string(name) + "' is not supported.");
}

const CodeModule& TypeRegistry::LoadModuleFile(std::string_view path) {
  throw NotSupportedException("Loading code module file '" + std::string(path) + "' is not supported.");
}

void TypeRegistry::AddConstructedType(const TypeMeta& type) {
  std::unique_lock<std::shared_mutex> g(mLock);
  mConstructed.emplace(FoldCase(type.FullName()), &type);
}

namespace detail {

const TypeMeta& AddConstructedType(TypeMeta::Shell shell) {
  static std::mutex lock;
  static std::deque<TypeMeta>* store = new std::deque<TypeMeta>();  // lives for the process
  const TypeMeta* made;
  {
    std::lock_guard<std::mutex> g(lock);
    made = &store->emplace_back(std::move(shell));
  }
  TypeRegistry::Global().AddConstructedType(*made);
  return *made;
}

// Names the arrays and lists of every primitive and of text, so that data
// may name them before any C++ code has used them.
template <class... T>
void NameCollectionsOf() {
  ((void)TypeOf<Array<T>>(), ...);
  ((void)TypeOf<MdArray<T, 2>>(), ...);
  ((void)TypeOf<List<T>>(), ...);
}

}  // namespace detail

void RegisterCommonLangTypes(TypeRegistry& registry) {
  detail::NameCollectionsOf<bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t,
                            float, double, Str>();
  // One line per family, in declaration order.
  registry.AddModule("CommonLang")
      .Add<Attribute, IExternalizable, ICloneable, MessageTypeAttribute>()
      .Add<IMessage, NetMessage>()
      .Add<DescAttribute, DependOnPropertyAttribute, ListAttribute, TableClassAttribute, ExpandableAttribute,
           NotNullAttribute, OptionalValueAttribute, Int32ColorAttribute, FilePathAttribute, DirectoryPathAttribute>()
      .Add<Formula::NumericComparisonOP, Formula::ObjectComparisonOP, Formula::BooleanOP, Formula::NumericOP,
           Formula::TriggerCondition>()
      .Add<Decimal, XmlSerializableProperty, XmlSerializableAttribute>();
}

}  // namespace CommonLang
