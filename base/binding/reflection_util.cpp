/*
 * Creates instances from type descriptions and answers type queries by scanning the modules of the
 * global TypeRegistry. The subclass queries share one path: SubTypes filters the types of the
 * given modules, AddReplacing keeps one per full name, and SortByFullName orders the result. The
 * loaders by path and by assembly name chain a registry load, FindTypeFromAssembly and
 * CreateInstance, so a load that throws ends the call before a type is looked for.
 */
#include "base/binding/reflection_util.h"

#include <algorithm>
#include <filesystem>

#include "base/binding/convert.h"
#include "base/binding/name_order.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// The extension of code module files on this platform.
constexpr const char* kModuleExtension = ".so";

void SortByFullName(std::vector<const TypeMeta*>& types) {
  // The sort is stable, so names that CompareNames treats as equal keep their order from the
  // input.
  std::stable_sort(types.begin(), types.end(),
                   [](const TypeMeta* a, const TypeMeta* b) { return CompareNames(a->FullName(), b->FullName()) < 0; });
}

// Adds `type`, replacing one of the same full name found earlier.
void AddReplacing(std::vector<const TypeMeta*>& out, const TypeMeta* type) {
  // A match is overwritten in its slot, so `out` never holds two entries of one full name. The
  // scan is linear in the matches found so far.
  for (auto& t : out) {
    if (t->FullName() == type->FullName()) {
      t = type;
      return;
    }
  }
  out.push_back(type);
}

std::vector<const TypeMeta*> SubTypes(const TypeMeta& superType, bool concreteOnly,
                                      std::span<const CodeModule* const> modules) {
  std::vector<const TypeMeta*> out;
  for (const CodeModule* module : modules) {
    for (const TypeMeta* t : module->Types()) {
      if (!t->IsClass() || !superType.IsAssignableFrom(*t)) continue;
      if (concreteOnly && t->IsAbstract()) continue;
      AddReplacing(out, t);
    }
  }
  SortByFullName(out);
  return out;
}

}  // namespace

Dyn ReflectionUtil::CreateInstance(const TypeMeta* valueType, std::span<const Dyn> args) {
  const std::string name = valueType != nullptr ? valueType->FullName() : std::string("null");
  try {
    // Thrown inside the try, so a null type takes the same wrapping path as the other failures,
    // with "null" as the message.
    if (valueType == nullptr) throw ArgumentNullException("valueType");
    if (valueType->IsArray()) {
      // For a rank of 2, args {3} give lengths {3, 0} and args {3, 4, 5} give {3, 4}.
      std::vector<int32_t> lengths(static_cast<size_t>(valueType->ArrayRank()), 0);
      for (size_t i = 0; i < lengths.size() && i < args.size(); ++i)
        lengths[i] = DynCast<int32_t>(ConvertTo(args[i], TypeOf<int32_t>()));
      return Dyn(valueType->ElementType()->CreateArray(lengths));
    }
    return valueType->CreateInstance(args);
  } catch (...) {
    throw Exception(name, std::current_exception());
  }
}

const TypeMeta* ReflectionUtil::GetType(std::string_view typeName) { return TypeRegistry::Global().FindType(typeName); }

std::vector<const TypeMeta*> ReflectionUtil::GetSubTypes(const TypeMeta& superType) {
  // Held in a local because SubTypes takes a span, which does not keep its elements alive.
  const auto modules = TypeRegistry::Global().Modules();
  return SubTypes(superType, false, modules);
}

std::vector<const TypeMeta*> ReflectionUtil::GetNoneVirtualSubTypes(const TypeMeta& superType) {
  const auto modules = TypeRegistry::Global().Modules();
  return SubTypes(superType, true, modules);
}

std::vector<const TypeMeta*> ReflectionUtil::GetNoneVirtualSubTypes(const TypeMeta& superType, const CodeModule& module) {
  const CodeModule* one[] = {&module};
  return SubTypes(superType, true, one);
}

const TypeMeta* ReflectionUtil::FindTypeFromAssembly(const CodeModule& module, const TypeMeta& baseType) {
  // There is no kind or abstract test here, unlike in SubTypes, so the match can be an interface
  // or an abstract class.
  for (const TypeMeta* t : module.Types())
    if (baseType.IsAssignableFrom(*t)) return t;
  return nullptr;
}

void ReflectionUtil::LoadDlls(const std::string& directory) {
  std::error_code ec;
  // With the error code overload, a directory that cannot be opened gives an end iterator, so the
  // loop does not run.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    // The extension includes its dot, so ".SO" becomes ".so". The cast matters because tolower is
    // undefined for negative char values.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != kModuleExtension) continue;
    // The try sits inside the loop, so one failed module does not stop the rest.
    try {
      TypeRegistry::Global().LoadModuleFile(entry.path().string());
    } catch (const std::exception& e) {
      Console::WriteLine(e.what());
    }
  }
}

bool ReflectionUtil::ExistAssembly(std::string_view name) {
  for (const CodeModule* m : TypeRegistry::Global().Modules())
    if (m->FullName() == name) return true;
  return false;
}

const TypeMeta* ReflectionUtil::LoadTypeFromDLL(const TypeMeta& baseType, std::string_view path) {
  return FindTypeFromAssembly(TypeRegistry::Global().LoadModuleFile(path), baseType);
}

Dyn ReflectionUtil::LoadInterfaceFromDLL(const TypeMeta& baseType, std::string_view path) {
  return CreateInstance(LoadTypeFromDLL(baseType, path));
}

Dyn ReflectionUtil::LoadInterfaceFromAssemblyName(const TypeMeta& baseType, std::string_view assemblyName) {
  return CreateInstance(FindTypeFromAssembly(TypeRegistry::Global().LoadModule(assemblyName), baseType));
}

}  // namespace CommonLang
