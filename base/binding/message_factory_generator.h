#pragma once

// MessageFactoryGenerator: the system's message type registry. It scans
// code modules for record classes (IExternalizable classes that carry a
// MessageTypeAttribute, on themselves or on a base class), sorts them by
// their fixed ids and gives every class a unique s32 id: its fixed id, or
// for a class without one (id 0) its position in the sorted list with
// bit 31 set. The ids are part of the wire and file formats, so the same
// modules always give the same numbering.
//
// Threading: fill the registry on one thread (RegistAssembly, the
// stepwise routines, SyncType, ListAll), before any stream uses it. After
// that the lookups GetTypeID, GetType and ForEach change nothing and may
// run on several threads at once. Registering while others look up is
// not supported.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/binding/message_type_attribute.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_registry.h"
#include "base/containers/hash_map.h"
#include "base/io/externalizable.h"
#include "base/lang/routine.h"
#include "base/lang/str.h"
#include "base/log/logger.h"

namespace CommonLang {

class MessageFactoryGenerator : public IExternalizableFactory {
 public:
  // Pause of the stepwise forms: after this many classes examined, or ids
  // assigned.
  static constexpr int32_t kClassesPerStep = 201;

  MessageFactoryGenerator();
  MessageFactoryGenerator(const MessageFactoryGenerator&) = delete;
  MessageFactoryGenerator& operator=(const MessageFactoryGenerator&) = delete;

  // Collects the record classes of every module of `assembly`, in order,
  // then runs SyncType. A module whose collection fails (a class collected
  // before, when a module is registered again) is logged at ERROR and the
  // rest of it skipped. Throws the "Duplicate Type" error of SyncType.
  void RegistAssembly(std::span<const CodeModule* const> assembly);
  // The same as a routine: it yields 0 after every kClassesPerStep classes
  // of a module, then SyncTypeAsync() as its last value, which the driver
  // must run to its end. A failure while collecting a class ends the
  // routine and reaches the driver. REQUIRES: the registry and the modules
  // outlive the routine.
  CoRoutine RegistAssemblyASync(std::span<const CodeModule* const> assembly);

  // Rebuilds the id tables from the collected classes and returns them in
  // sorted order. Throws Exception "Duplicate Type : ..." when two classes
  // share an id; the tables then hold the classes sorted before it.
  std::vector<const TypeMeta*> SyncType();
  // The same as a routine: yields 0 after building the list, after
  // sorting, and after every kClassesPerStep ids assigned.
  // REQUIRES: the registry outlives the routine.
  CoRoutine SyncTypeAsync();

  // Orders two types for the numbering: by fixed id, ascending; a type
  // with an attribute after one without; two without by full name.
  // Returns <0, 0 or >0.
  int Compare(const TypeMeta* x, const TypeMeta* y) const;

  // Returns the class's id, or 0 when it is not registered.
  int32_t GetTypeID(const TypeMeta& type) override;
  // Returns the class of `id`, or null when none has it.
  const TypeMeta* GetType(int32_t id) override;
  // Calls `action(id, type)` for every registered class, in the order the
  // ids were assigned.
  void ForEach(const std::function<void(int32_t, const TypeMeta*)>& action) const;

  // Rebuilds the tables (as SyncType, with its failure) and returns one
  // line per class: `prefix`, "0x" and the id in 8 upper-case hex digits,
  // " - " and the full name of a new instance's class, then "\n".
  Str ListAll(const Str& prefix);

 private:
  // The description of IExternalizable, made on first use.
  static const TypeMeta& ext_type();

  // The module's classes in its order.
  static std::vector<const TypeMeta*> ClassesOf(const CodeModule& module);
  // Logs the module's name and lists its classes; on a failure logs it and
  // returns false.
  bool ListModule(const CodeModule& module, std::vector<const TypeMeta*>& classes);
  // Collects `type` when it is a record class. Throws
  // DuplicateKeyException when it is collected already.
  void Examine(const TypeMeta& type);
  CoRoutine ScanAsync(std::vector<const CodeModule*> assembly);

  // Clears the tables and returns the collected classes, unsorted.
  std::vector<const TypeMeta*> BeginSync();
  void SortTypes(std::vector<const TypeMeta*>& types) const;
  // Gives the class at sorted position `index` its id.
  void AssignId(int32_t index, const TypeMeta& type);

  HashMap<const TypeMeta*, const TypeMeta*> all_types;
  HashMap<int32_t, const TypeMeta*> typecls;
  HashMap<const TypeMeta*, int32_t> typeids;
  Ref<Logger> log;
};

}  // namespace CommonLang
