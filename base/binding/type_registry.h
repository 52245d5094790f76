#pragma once

// TypeRegistry: the process-wide set of code modules, in load order.
// Every type that data can name is registered before data is loaded, by
// one explicit registration function per library, called by the program
// (and each test binary) in load order:
//
//   void RegisterCommonAITypes(TypeRegistry& r) {
//     r.AddModule("CommonAI").Add<UnitInfo, SkillTemplate, ...>();
//   }
//
// Lookups take a shared lock only; registration is expected at set-up.
//
// Registration names types and describes none: a type's members are
// described on its first use. A name that no module and no constructed
// type answers to describes every registered type not described yet, then
// is looked up again, so a collection type that only a field names is
// found as if every type had been described at registration.
//
// A large family that most runs never name may be registered on first
// need instead (AddDeferred): it joins its module before the modules are
// next listed, before its module is next added to (so the module keeps
// its order) and before a lookup that nothing registered answers, so no
// reader sees the registry without it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"

namespace CommonLang {

namespace detail {
// A name to look up among folded names, with its folded hash computed
// once for all the indexes it is tried in.
struct FoldedKey {
  explicit FoldedKey(std::string_view text) noexcept;
  std::string_view name;
  uint64_t hash;
};

// Types by full name with ASCII letters folded; both sides are folded as
// they are compared, so neither a lookup nor an entry holds a folded copy.
// Lookup only, never iterated, so no order is ever observed.
class FoldedIndex {
 public:
  // Adds `type` under its full name; false (and nothing changed) when the
  // name is taken.
  bool Add(const TypeMeta* type);
  const TypeMeta* Find(const FoldedKey& key) const noexcept;
  // Makes room for `count` more entries at once.
  void Reserve(size_t count);

 private:
  struct Entry {
    std::string_view name;  // the type's own full name, which outlives it
    uint64_t hash;
    const TypeMeta* type;
  };
  void Rehash(size_t slots);

  std::vector<Entry> mEntries;
  std::vector<uint32_t> mSlots;  // entry index + 1; 0 is free
};
}  // namespace detail

class CodeModule {
 public:
  explicit CodeModule(std::string fullName) : mFullName(std::move(fullName)) {}
  CodeModule(const CodeModule&) = delete;
  CodeModule& operator=(const CodeModule&) = delete;

  const std::string& FullName() const { return mFullName; }
  // The module's types in registration (declaration) order.
  std::span<const TypeMeta* const> Types() const { return mTypes; }

  // Adds types, without describing them; a type added again is ignored.
  template <class... T>
  CodeModule& Add() {
    Reserve(sizeof...(T));
    (AddType(TypeOf<T>()), ...);
    return *this;
  }
  CodeModule& AddType(const TypeMeta& type);

  // The type whose full name equals `fullName` ignoring letter case.
  const TypeMeta* FindType(std::string_view fullName) const;
  // The same for a name already folded to lower case.
  const TypeMeta* FindFolded(const std::string& foldedName) const;
  const TypeMeta* FindType(const detail::FoldedKey& key) const;

 private:
  void Reserve(size_t count);

  std::string mFullName;
  std::vector<const TypeMeta*> mTypes;
  // Lookup only, never iterated, so its order is never observed.
  detail::FoldedIndex mByFoldedName;
};

class TypeRegistry {
 public:
  // The one registry of the process. Its first module, "Primitives",
  // holds the primitive types, text and the root object type.
  static TypeRegistry& Global();

  // The module of that name, made and appended when it is new; its
  // deferred families join it first.
  CodeModule& AddModule(std::string_view fullName);
  // Loaded modules in load order, every deferred family joined.
  std::vector<const CodeModule*> Modules() const;
  // Registers a family into the module `fullName` on first need (see
  // above): `add` runs once, on the thread that first needs it. The
  // family must hold no record class (an IExternalizable class with a
  // MessageTypeAttribute): the message numbering reads
  // ModulesRegisteredSoFar and does not wait for it.
  void AddDeferred(std::string_view fullName, void (*add)(CodeModule& module));
  // The modules as registered so far, deferred families still waiting.
  std::vector<const CodeModule*> ModulesRegisteredSoFar() const;
  // The type of that full name, letter case ignored: modules in load
  // order first, then the constructed collection and array types.
  const TypeMeta* FindType(std::string_view fullName) const;

  // Loading code modules at run time is not supported: both throw
  // NotSupportedException.
  const CodeModule& LoadModule(std::string_view name);
  const CodeModule& LoadModuleFile(std::string_view path);

  // Enters a constructed type into the index (called once per type).
  void AddConstructedType(const TypeMeta& type);

  // Describes every type registered and not described yet; true iff there
  // was one. Does nothing when called from inside a description.
  bool DescribeRegistered() const;

 private:
  TypeRegistry();

  const TypeMeta* Lookup(const detail::FoldedKey& key) const;
  CodeModule& FindOrAddModule(std::string_view fullName);
  // Runs the deferred families (of `module` only, when not null); true
  // iff one ran. Does nothing when called from inside one.
  bool JoinDeferred(const CodeModule* module) const;

  mutable std::shared_mutex mLock;
  std::vector<std::unique_ptr<CodeModule>> mModules;
  detail::FoldedIndex mConstructed;  // lookup only
  // Per module, how many of its types DescribeRegistered has described.
  mutable std::mutex mDescribeLock;
  mutable std::vector<size_t> mDescribed;
  struct Deferred {
    CodeModule* module;
    void (*add)(CodeModule& module);
  };
  // Families waiting, in the order they were deferred; the flag is
  // cleared only once every one has joined.
  mutable std::mutex mDeferLock;
  mutable std::vector<Deferred> mDeferred;
  mutable std::atomic<bool> mHasDeferred{false};
};

// Registers the base library's own described types.
void RegisterCommonLangTypes(TypeRegistry& registry);

// Returns `text` with ASCII letters in lower case.
std::string FoldCase(std::string_view text);

}  // namespace CommonLang
