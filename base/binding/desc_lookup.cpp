/*
 * Finds descriptions by passing single lookups to PropertyUtil and subclass scans to
 * ReflectionUtil. The scan over all modules calls the one-module overload for each, merges the
 * results by full name and sorts the merged list. Both overloads use the same ordering, so their
 * results read alike.
 */
#include "base/binding/desc_lookup.h"

#include <algorithm>

#include "base/binding/name_order.h"
#include "base/binding/property_util.h"
#include "base/binding/reflection_util.h"

namespace CommonLang {
namespace {

using DescList = std::vector<Ref<TypeDescAttribute>>;

// Adds `entry`, replacing one of the same full name found earlier.
void AddReplacing(DescList& out, Ref<TypeDescAttribute> entry) {
  // A replacement takes over the slot of the entry it replaces, so this list is not in final
  // order. The search is linear, which makes merging quadratic in the number of described types.
  for (auto& e : out) {
    if (e->DataType->FullName() == entry->DataType->FullName()) {
      e = std::move(entry);
      return;
    }
  }
  out.push_back(std::move(entry));
}

void SortByDescText(DescList& list) {
  const ToStringComparer<Ref<TypeDescAttribute>> byText;
  // Equal texts fall back to the full name, so the order never depends
  // on the order of modules.
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    const int c = byText.Compare(a, b);
    if (c != 0) return c < 0;
    return CompareNames(a->DataType->FullName(), b->DataType->FullName()) < 0;
  });
}

}  // namespace

Ref<DescAttribute> PropertyDesc::GetDesc(const TypeMeta& type) { return PropertyUtil::GetAttribute<DescAttribute>(type); }

Ref<DescAttribute> PropertyDesc::GetDesc(const MemberMeta& field) {
  return PropertyUtil::GetAttribute<DescAttribute>(field);
}

Ref<ListAttribute> PropertyDesc::GetListDesc(const MemberMeta& field) {
  return PropertyUtil::GetAttribute<ListAttribute>(field);
}

std::vector<Ref<TypeDescAttribute>> ReflectionDesc::GetNoneVirtualSubDescTypes(const TypeMeta& superType) {
  DescList out;
  for (const CodeModule* module : TypeRegistry::Global().Modules()) {
    DescList found;
    try {
      found = GetNoneVirtualSubDescTypes(superType, *module);
    } catch (const std::exception&) {
      continue;  // a module that cannot be scanned counts as having none
    }
    // Modules are merged in registry order, which is what lets a later one win.
    for (auto& e : found) AddReplacing(out, std::move(e));
  }
  // Each module's part arrives sorted, but the parts joined together are not, so the whole is
  // sorted again.
  SortByDescText(out);
  return out;
}

std::vector<Ref<TypeDescAttribute>> ReflectionDesc::GetNoneVirtualSubDescTypes(const TypeMeta& superType,
                                                                                const CodeModule& module) {
  DescList out;
  for (const TypeMeta* type : ReflectionUtil::GetNoneVirtualSubTypes(superType, module)) {
    auto entry = New<TypeDescAttribute>(*type);
    // Desc is null when the type has no description to show, and such types are dropped.
    if (entry->Desc != nullptr) out.push_back(std::move(entry));
  }
  SortByDescText(out);
  return out;
}

}  // namespace CommonLang
