#pragma once

// ReflectionUtil: instance creation, type lookup by name and subclass
// lists over the registered modules. It keeps no state: every list is a
// fresh scan (callers that need one often keep the result).

#include <span>
#include <string_view>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/binding/type_registry.h"

namespace CommonLang {

class ReflectionUtil {
 public:
  // A new instance. For an array type, one length per dimension taken from
  // `args` as 32-bit integers (0 where missing, extras ignored). Every
  // failure, a null type included, becomes one Exception whose message is
  // the type's full name and whose cause is the underlying failure.
  static Dyn CreateInstance(const TypeMeta* valueType, std::span<const Dyn> args = {});

  // A new instance of the named type, as a T (InvalidCastException when it
  // is not one; a null result stays null).
  template <class T>
  static Ref<T> CreateInterface(std::string_view typeName, std::span<const Dyn> args = {}) {
    return CreateInterface<T>(GetType(typeName), args);
  }
  template <class T>
  static Ref<T> CreateInterface(const TypeMeta* type, std::span<const Dyn> args = {}) {
    const Dyn made = CreateInstance(type, args);
    if (made.IsNull()) return nullptr;
    auto cast = std::dynamic_pointer_cast<T>(made.ObjectRef());
    if (cast == nullptr) throw InvalidCastException("Specified cast is not valid.");
    return cast;
  }

  // The registered type of that full name (letter case ignored), or null.
  static const TypeMeta* GetType(std::string_view typeName);

  // Every class of every module that `superType` is assignable from,
  // abstract ones included; one per full name (a later module's replaces
  // an earlier one's); in the order of full names.
  static std::vector<const TypeMeta*> GetSubTypes(const TypeMeta& superType);
  // The same without abstract classes.
  static std::vector<const TypeMeta*> GetNoneVirtualSubTypes(const TypeMeta& superType);
  static std::vector<const TypeMeta*> GetNoneVirtualSubTypes(const TypeMeta& superType, const CodeModule& module);

  // The first type of the module, in its order, that `baseType` is
  // assignable from; null when none.
  static const TypeMeta* FindTypeFromAssembly(const CodeModule& module, const TypeMeta& baseType);

  // Tries to load every code module file in `directory`; since loading
  // modules is not supported, each one prints its failure on the console.
  static void LoadDlls(const std::string& directory);
  static bool ExistAssembly(std::string_view name);
  // Module loading is not supported: these throw NotSupportedException.
  static const TypeMeta* LoadTypeFromDLL(const TypeMeta& baseType, std::string_view path);
  static Dyn LoadInterfaceFromDLL(const TypeMeta& baseType, std::string_view path);
  static Dyn LoadInterfaceFromAssemblyName(const TypeMeta& baseType, std::string_view assemblyName);
};

}  // namespace CommonLang
