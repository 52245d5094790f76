/*
 * Collects message classes in all_types, then numbers them in a separate step. Registration lists
 * a module's classes and passes each to Examine; the sync step empties typecls and typeids, sorts
 * the collected classes and fills both tables through AssignId, so lookups find a class only after
 * a sync. The stepwise routines do the same work with pauses in between. Since a generated id is a
 * sorted position, a later sync can give a class a different one.
 */
#include "base/binding/message_factory_generator.h"

#include <algorithm>
#include <string>

#include "base/binding/property_util.h"
#include "base/binding/reflection_util.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"

namespace CommonLang {
namespace {

Ref<MessageTypeAttribute> AttributeOf(const TypeMeta& type) {
  return PropertyUtil::GetAttribute<MessageTypeAttribute>(type);
}

// What the numbering orders a type by, read once per type.
struct SortKey {
  explicit SortKey(const TypeMeta* t) : type(t) {
    const Ref<MessageTypeAttribute> a = AttributeOf(*t);
    // Kept apart from id: an attribute with id 0 still counts as having one and sorts among the
    // fixed ids, after negative and before positive ones.
    hasId = a != nullptr;
    id = hasId ? a->MessageTypeID() : 0;
  }
  const TypeMeta* type;
  bool hasId;
  int32_t id;
};

// By fixed id, ascending; a type with an attribute after one without; two
// without by full name.
int CompareKeys(const SortKey& x, const SortKey& y) {
  if (x.hasId && y.hasId) {
    // Three-way, never a subtraction: ids of opposite sign far apart
    // would overflow it.
    return x.id < y.id ? -1 : (x.id > y.id ? 1 : 0);
  }
  // Reached from Compare alone: Examine lets no class without an attribute into all_types, so
  // SortTypes never meets one.
  if (x.hasId) return 1;
  if (y.hasId) return -1;
  const int c = x.type->FullName().compare(y.type->FullName());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

MessageFactoryGenerator::MessageFactoryGenerator()
    : log(LoggerFactory::GetLogger("MessageFactoryGenerator")) {}

const TypeMeta& MessageFactoryGenerator::ext_type() {
  static const TypeMeta& type = IExternalizable::StaticType();
  return type;
}

std::vector<const TypeMeta*> MessageFactoryGenerator::ClassesOf(const CodeModule& module) {
  std::vector<const TypeMeta*> classes;
  for (const TypeMeta* t : module.Types())
    if (t->IsClass()) classes.push_back(t);
  return classes;
}

bool MessageFactoryGenerator::ListModule(const CodeModule& module,
                                         std::vector<const TypeMeta*>& classes) {
  try {
    log->Info("Get Assembly Types : " + module.FullName());
    classes = ClassesOf(module);
    return true;
  } catch (const std::exception& e) {
    log->Info(Format("Get Types Error : {1}\n    {0}", {ErrorMessage(e), module.FullName()}));
    return false;
  }
}

void MessageFactoryGenerator::Examine(const TypeMeta& type) {
  if (!ext_type().IsAssignableFrom(type) || AttributeOf(type) == nullptr) return;
  if (!type.HasDefaultConstructor()) {
    log->Error(Format("No default null arguments constructor : {0}\n    {1}();",
                      {type.FullName(), type.Name()}));
    return;
  }
  all_types.Add(&type, &type);
}

void MessageFactoryGenerator::RegistAssembly(std::span<const CodeModule* const> assembly) {
  for (const CodeModule* module : assembly) {
    std::vector<const TypeMeta*> classes;
    if (!ListModule(*module, classes)) continue;
    try {
      // The first exception ends this module; classes added before it stay collected, and the next
      // module goes on.
      for (const TypeMeta* type : classes) Examine(*type);
    } catch (const std::exception& e) {
      log->Error(ErrorMessage(e), e);
    }
  }
  SyncType();
}

CoRoutine MessageFactoryGenerator::RegistAssemblyASync(
    std::span<const CodeModule* const> assembly) {
  // The routine runs later: it keeps its own copy of the module list.
  return ScanAsync(std::vector<const CodeModule*>(assembly.begin(), assembly.end()));
}

// Taken by value, so the list lives in the coroutine frame across pauses.
CoRoutine MessageFactoryGenerator::ScanAsync(std::vector<const CodeModule*> assembly) {
  for (const CodeModule* module : assembly) {
    std::vector<const TypeMeta*> classes;
    if (!ListModule(*module, classes)) continue;
    // Counted anew for each module: 500 classes pause after 201 and 402, and 200 not at all.
    int32_t examined = 0;
    for (const TypeMeta* type : classes) {
      Examine(*type);  // a failure ends the routine, unlike RegistAssembly
      if (++examined % kClassesPerStep == 0) co_yield 0;
    }
  }
  co_yield SyncTypeAsync();
}

std::vector<const TypeMeta*> MessageFactoryGenerator::BeginSync() {
  typecls.Clear();
  typeids.Clear();
  std::vector<const TypeMeta*> types;
  types.reserve(static_cast<size_t>(all_types.Count()));
  for (const TypeMeta* t : all_types.Values()) types.push_back(t);
  return types;
}

// Classes with id 0 all compare equal, so their collection order decides their positions and with
// them their generated ids: registering modules in another order can change the numbering.
void MessageFactoryGenerator::SortTypes(std::vector<const TypeMeta*>& types) const {
  std::vector<SortKey> keys(types.begin(), types.end());
  // Stable: classes of equal id keep the order they were collected in.
  std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) { return CompareKeys(a, b) < 0; });
  for (size_t i = 0; i < keys.size(); ++i) types[i] = keys[i].type;
}

void MessageFactoryGenerator::AssignId(int32_t index, const TypeMeta& type) {
  const Ref<MessageTypeAttribute> attribute = AttributeOf(type);
  int32_t id = attribute != nullptr ? attribute->MessageTypeID() : 0;
  // The index counts fixed ids too. Sorted ids -5, 0, 0, 7 give the middle two 0x80000001 and
  // 0x80000002. Setting bit 31 also keeps index 0 from yielding 0, which GetTypeID returns for an
  // unknown class.
  if (id == 0) id = static_cast<int32_t>(static_cast<uint32_t>(index) | 0x80000000u);
  // Tested before either Put, so a clash, also one between a generated and a fixed negative id,
  // leaves the first holder in place.
  if (const TypeMeta* const* holder = typecls.Find(id)) {
    throw Exception(Format("Duplicate Type : id = 0x{0:X} with \"{1}\" - \"{2}\"",
                           {id, type.FullName(), (*holder)->FullName()}));
  }
  typecls.Put(id, &type);
  typeids.Put(&type, id);
}

std::vector<const TypeMeta*> MessageFactoryGenerator::SyncType() {
  std::vector<const TypeMeta*> types = BeginSync();
  SortTypes(types);
  for (size_t i = 0; i < types.size(); ++i) AssignId(static_cast<int32_t>(i), *types[i]);
  return types;
}

// Between pauses the tables are empty or partly filled. The class list is a snapshot: a class
// collected after it was taken gets no id until the next sync.
CoRoutine MessageFactoryGenerator::SyncTypeAsync() {
  std::vector<const TypeMeta*> types = BeginSync();
  co_yield 0;
  SortTypes(types);
  co_yield 0;
  int32_t assigned = 0;
  for (const TypeMeta* type : types) {
    AssignId(assigned, *type);
    if (++assigned % kClassesPerStep == 0) co_yield 0;
  }
}

int MessageFactoryGenerator::Compare(const TypeMeta* x, const TypeMeta* y) const {
  return CompareKeys(SortKey(x), SortKey(y));
}

int32_t MessageFactoryGenerator::GetTypeID(const TypeMeta& type) {
  return typeids.Get(&type);
}

const TypeMeta* MessageFactoryGenerator::GetType(int32_t id) {
  return typecls.Get(id);
}

void MessageFactoryGenerator::ForEach(
    const std::function<void(int32_t, const TypeMeta*)>& action) const {
  for (const auto& e : typecls) action(e.Key, e.Value);
}

Str MessageFactoryGenerator::ListAll(const Str& prefix) {
  std::string text;
  for (const TypeMeta* type : SyncType()) {
    const int32_t id = typeids.Get(type);
    // Runs the class's constructor; the name printed comes from the instance. Id 18 with prefix ">
    // " starts the line as "> 0x00000012 - ".
    const Dyn instance = ReflectionUtil::CreateInstance(type);
    text.append(prefix.view());
    text.append(Format("0x{0:X8}", {id}));
    text.append(" - ");
    text.append(TypeOf(instance).FullName());
    text.append("\n");
  }
  return Str(std::move(text));
}

}  // namespace CommonLang
