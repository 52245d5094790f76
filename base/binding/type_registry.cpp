/*
 * Keeps the process-wide table of described types and finds them by full name without regard to
 * ASCII case. Modules list their types in the order they were added and index them by a folded
 * hash, while constructed types such as arrays and lists sit in a separate index that is searched
 * after the modules. A name search tries what is registered, then joins the deferred families,
 * then describes registered types, and looks again after each step that changed something. A
 * shared lock guards the module list and the constructed index, and separate mutexes serialize
 * joining and describing. Thread-local marks stop either step from re-entering itself.
 */
#include "base/binding/type_registry.h"

#include <algorithm>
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
#include "base/math/i_vector2.h"
#include "base/math/line2.h"
#include "base/math/polar2.h"
#include "base/math/t_vector2.h"
#include "base/math/vector2.h"

namespace CommonLang {

namespace {

// Folds ASCII letters only: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Bytes of multi-byte
// characters pass through unchanged, so names differing in the case of such letters stay distinct.
constexpr char FoldChar(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sets a thread's running mark for its scope; a call that finds the mark
// already set is nested inside the running one and leaves it alone.
class NestedCallMark {
 public:
  // mNested must copy the flag before the body sets it, or the outermost call would also count as
  // nested.
  explicit NestedCallMark(bool& running) noexcept : mRunning(running), mNested(running) { running = true; }
  ~NestedCallMark() {
    if (!mNested) mRunning = false;
  }
  NestedCallMark(const NestedCallMark&) = delete;
  NestedCallMark& operator=(const NestedCallMark&) = delete;
  bool Nested() const noexcept { return mNested; }

 private:
  bool& mRunning;
  const bool mNested;
};

}  // namespace

namespace detail {

// The key keeps a view of the text, not a copy, so the text must outlive the key.
FoldedKey::FoldedKey(std::string_view text) noexcept : name(text) {
  // FNV-1a over the folded bytes.
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would sign-extend and disturb the high bits of the
    // hash; the cast keeps it within 0 to 255.
    h ^= static_cast<unsigned char>(FoldChar(c));
    h *= 1099511628211ull;
  }
  hash = static_cast<size_t>(h);
}

namespace {

bool SameFolded(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  return true;
}

}  // namespace

// Returns false and keeps the first entry when a name that folds alike is already present. Growing
// before the insert keeps at least half the slots empty: with 16 slots the eighth entry still fits
// (8 * 2 = 16), and the ninth doubles the table to 32.
bool FoldedIndex::Add(const TypeMeta* type) {
  const FoldedKey key(type->FullName());
  if (Find(key) != nullptr) return false;
  if ((mEntries.size() + 1) * 2 > mSlots.size()) Rehash(std::max<size_t>(16, mSlots.size() * 2));
  mEntries.push_back(Entry{key.name, key.hash, type});
  const size_t mask = mSlots.size() - 1;
  size_t i = static_cast<size_t>(key.hash) & mask;
  while (mSlots[i] != 0) i = (i + 1) & mask;
  // A slot holds the entry's position plus one, since 0 marks an empty slot.
  mSlots[i] = static_cast<uint32_t>(mEntries.size());
  return true;
}

void FoldedIndex::Reserve(size_t count) {
  const size_t want = mEntries.size() + count;
  if (want <= mEntries.capacity() && want * 2 <= mSlots.size()) return;
  // Grown geometrically, so that many small reservations cost no more
  // than one large one.
  mEntries.reserve(std::max(want, mEntries.capacity() * 2));
  // Doubling from 16 keeps the slot count a power of two, which the probe masks rely on. For 20
  // entries, 16 and 32 are too small for 40, so the table gets 64 slots.
  size_t slots = std::max<size_t>(16, mSlots.size());
  while (want * 2 > slots) slots *= 2;
  if (slots != mSlots.size()) Rehash(slots);
}

const TypeMeta* FoldedIndex::Find(const FoldedKey& key) const noexcept {
  if (mSlots.empty()) return nullptr;
  const size_t mask = mSlots.size() - 1;
  // Linear probing ends at the first empty slot, which is sure to exist because the table is never
  // more than half full. The stored hash is compared first, so names are compared only when the
  // hashes match.
  for (size_t i = static_cast<size_t>(key.hash) & mask; mSlots[i] != 0; i = (i + 1) & mask) {
    const Entry& e = mEntries[mSlots[i] - 1];
    if (e.hash == key.hash && SameFolded(key.name, e.name)) return e.type;
  }
  return nullptr;
}

void FoldedIndex::Rehash(size_t slots) {
  // The entries stay in place and only their slots are rebuilt, from the stored hashes. The slot
  // count must be a power of two and exceed the number of entries, or probing could not end.
  mSlots.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t k = 0; k < mEntries.size(); ++k) {
    size_t i = static_cast<size_t>(mEntries[k].hash) & mask;
    while (mSlots[i] != 0) i = (i + 1) & mask;
    mSlots[i] = static_cast<uint32_t>(k + 1);
  }
}

}  // namespace detail

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = FoldChar(c);
  return out;
}

CodeModule& CodeModule::AddType(const TypeMeta& type) {
  // A duplicate name leaves the list untouched, so the list and the index hold the same types.
  if (mByFoldedName.Add(&type)) mTypes.push_back(&type);
  return *this;
}

void CodeModule::Reserve(size_t count) {
  const size_t want = mTypes.size() + count;
  if (want > mTypes.capacity()) mTypes.reserve(std::max(want, mTypes.capacity() * 2));
  mByFoldedName.Reserve(count);
}

const TypeMeta* CodeModule::FindType(std::string_view fullName) const {
  return FindType(detail::FoldedKey(fullName));
}

const TypeMeta* CodeModule::FindFolded(const std::string& foldedName) const {
  // The key folds the text again, so text that is not yet folded finds the same type.
  return FindType(detail::FoldedKey(foldedName));
}

const TypeMeta* CodeModule::FindType(const detail::FoldedKey& key) const {
  return mByFoldedName.Find(key);
}

TypeRegistry::TypeRegistry() {
  auto primitives = std::make_unique<CodeModule>("Primitives");
  // Relies on the primitive ids running without gaps from 0 to Float64.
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

// Module names are compared exactly, unlike type names. Each module is a separate heap object, so
// the returned reference stays valid when the list grows.
CodeModule& TypeRegistry::FindOrAddModule(std::string_view fullName) {
  std::unique_lock<std::shared_mutex> g(mLock);
  for (auto& m : mModules)
    if (m->FullName() == fullName) return *m;
  mModules.push_back(std::make_unique<CodeModule>(std::string(fullName)));
  return *mModules.back();
}

CodeModule& TypeRegistry::AddModule(std::string_view fullName) {
  CodeModule& module = FindOrAddModule(fullName);
  // Families already waiting for this module join before the caller adds its own types, so on a
  // duplicate name theirs is the one kept.
  JoinDeferred(&module);
  return module;
}

void TypeRegistry::AddDeferred(std::string_view fullName, void (*add)(CodeModule& module)) {
  CodeModule& module = FindOrAddModule(fullName);
  std::lock_guard<std::mutex> d(mDeferLock);
  mDeferred.push_back(Deferred{&module, add});
  mHasDeferred.store(true, std::memory_order_release);
}

// Runs the waiting families of one module, or of all modules when the argument is null, and tells
// whether any ran. The flag lets the usual call with nothing waiting return without taking the
// mutex.
bool TypeRegistry::JoinDeferred(const CodeModule* module) const {
  if (!mHasDeferred.load(std::memory_order_acquire)) return false;
  // A family that looks a name up while it joins must not join again.
  static thread_local bool joining = false;
  const NestedCallMark mark(joining);
  // Must come before the lock: the mutex is not recursive, so a nested call on this thread would
  // block on itself.
  if (mark.Nested()) return false;
  // Held while a family joins, so that no other thread lists a module
  // half joined.
  std::lock_guard<std::mutex> d(mDeferLock);
  bool any = false;
  for (size_t i = 0; i < mDeferred.size();) {
    if (module != nullptr && mDeferred[i].module != module) {
      ++i;
      continue;
    }
    // The entry is copied and erased before it runs, so a family joins once. The next entry moves
    // into position i, which is why i does not advance here.
    const Deferred family = mDeferred[i];
    mDeferred.erase(mDeferred.begin() + static_cast<std::ptrdiff_t>(i));
    family.add(*family.module);
    any = true;
  }
  if (mDeferred.empty()) mHasDeferred.store(false, std::memory_order_release);
  return any;
}

std::vector<const CodeModule*> TypeRegistry::Modules() const {
  JoinDeferred(nullptr);
  return ModulesRegisteredSoFar();
}

std::vector<const CodeModule*> TypeRegistry::ModulesRegisteredSoFar() const {
  std::shared_lock<std::shared_mutex> g(mLock);
  std::vector<const CodeModule*> out;
  out.reserve(mModules.size());
  for (const auto& m : mModules) out.push_back(m.get());
  return out;
}

// Modules are searched in the order they were created, then the constructed types; the first match
// wins.
const TypeMeta* TypeRegistry::Lookup(const detail::FoldedKey& key) const {
  std::shared_lock<std::shared_mutex> g(mLock);
  for (const auto& m : mModules)
    if (const TypeMeta* t = m->FindType(key)) return t;
  return mConstructed.Find(key);
}

const TypeMeta* TypeRegistry::FindType(std::string_view fullName) const {
  const detail::FoldedKey key(fullName);
  if (const TypeMeta* t = Lookup(key)) return t;
  // Maybe a type of a family that has not joined yet.
  if (JoinDeferred(nullptr))
    if (const TypeMeta* t = Lookup(key)) return t;
  // Maybe a collection type that an undescribed type's field names.
  if (!DescribeRegistered()) return nullptr;
  return Lookup(key);
}

// Describes the registered types not yet described and tells whether it described any, so that the
// caller knows whether a second lookup is worthwhile.
bool TypeRegistry::DescribeRegistered() const {
  JoinDeferred(nullptr);  // every registered type: the waiting ones too
  // A description that looks a name up must not describe itself again.
  static thread_local bool describing = false;
  const NestedCallMark mark(describing);
  if (mark.Nested()) return false;
  std::lock_guard<std::mutex> d(mDescribeLock);
  bool any = false;
  for (size_t i = 0;; ++i) {
    const CodeModule* module;
    {
      // The lock covers only the list access. Describing may construct a collection type, which
      // takes the same lock exclusively, so it must not be held then. The size is read anew each
      // round, so modules added meanwhile are reached too.
      std::shared_lock<std::shared_mutex> g(mLock);
      if (i >= mModules.size()) break;
      module = mModules[i].get();
    }
    if (mDescribed.size() <= i) mDescribed.resize(i + 1, 0);
    const auto types = module->Types();
    // The reference advances the module's stored count, so later calls resume after the types
    // already done. A type whose description throws is not counted and is tried again.
    for (size_t& done = mDescribed[i]; done < types.size(); ++done) {
      types[done]->Describe();
      any = true;
    }
  }
  return any;
}

const CodeModule& TypeRegistry::LoadModule(std::string_view name) {
  throw NotSupportedException("Loading code module '" + std::string(name) + "' is not supported.");
}

const CodeModule& TypeRegistry::LoadModuleFile(std::string_view path) {
  throw NotSupportedException("Loading code module file '" + std::string(path) + "' is not supported.");
}

void TypeRegistry::AddConstructedType(const TypeMeta& type) {
  std::unique_lock<std::shared_mutex> g(mLock);
  mConstructed.Add(&type);
}

namespace detail {

const TypeMeta& AddConstructedType(TypeMeta::Shell shell) {
  static std::mutex lock;
  // A deque does not move its elements when it grows at the end, so references returned earlier
  // stay valid.
  static std::deque<TypeMeta>* store = new std::deque<TypeMeta>();  // lives for the process
  const TypeMeta* made;
  {
    std::lock_guard<std::mutex> g(lock);
    made = &store->emplace_back(std::move(shell));
  }
  // Runs after the store's lock is released, so the two locks are never held together here. If the
  // name is already taken the index keeps the earlier type, yet the caller still gets the new one.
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
      .Add<Decimal, XmlSerializableProperty, XmlSerializableAttribute>()
      .Add<IVector2, IRoundObject, IPositionObject, Vector::Vector2, TVector2, Polar2, Vector::Line2>();
}

}  // namespace CommonLang
