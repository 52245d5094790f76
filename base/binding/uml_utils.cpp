#include "base/binding/uml_utils.h"

#include <typeinfo>

namespace CommonLang {

Ref<List<Ref<UmlNode>>> UmlUtils::ListElements(const UmlDocument& root) {
  auto list = New<List<Ref<UmlNode>>>();
  if (root.DocumentElement != nullptr) ListElements(root.DocumentElement, *list);
  return list;
}

void UmlUtils::ListElements(const Ref<UmlNode>& data_element, List<Ref<UmlNode>>& array) {
  array.Add(data_element);
  for (const auto& child : data_element->ChildNodes()) ListElements(child, array);
}

bool UmlUtils::StructEquals(const List<Ref<UmlNode>>& r0, const List<Ref<UmlNode>>& r1) {
  if (r0.Count() != r1.Count()) return false;
  for (int32_t i = r0.Count() - 1; i >= 0; --i) {
    const UmlNode& a = *r0[i];
    const UmlNode& b = *r1[i];
    if (typeid(a) != typeid(b)) return false;
    const auto* va = dynamic_cast<const UmlValueNode*>(&a);
    const auto* vb = dynamic_cast<const UmlValueNode*>(&b);
    if (va != nullptr && !va->OwnerIndexer().SameAs(vb->OwnerIndexer())) return false;
    if (a.Name != b.Name) return false;
  }
  return true;
}

}  // namespace CommonLang
