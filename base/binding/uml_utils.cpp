/*
 * Lists and compares node trees, and evens out two objects by copying into each what it lacks.
 * Balancing recurses through Balance for fields, BalanceListAt for list items and BalanceArrayAt
 * for array elements, all passing on a depth that CheckDepth limits. Lists and objects are changed
 * in place, while an array may be replaced, so its caller must store it back. Changes made before
 * an exception stay made.
 */
#include "base/binding/uml_utils.h"

#include <typeinfo>
#include <vector>

#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

Dyn DeepCopy(const Dyn& value) {
  return XmlUtil::CloneObject(value);
}

bool IsBalancedField(const MemberMeta& f) {
  return f.IsPublic() && !f.IsStatic() && !f.IsLiteral() && !f.IsInitOnly() &&
         !UmlValueNode::IsLeafType(f.ValueType());
}

// Null elements are kept, so a position in the result equals the flat index. An array without
// array operations gives an empty list.
List<Dyn> Flatten(const Dyn& array) {
  List<Dyn> out;
  const ArrayOps* ops = array.Type()->GetArrayOps();
  if (ops == nullptr) return out;
  const int32_t n = ops->count(*array.ObjectRef());
  for (int32_t i = 0; i < n; ++i) out.Add(ops->get(*array.ObjectRef(), i));
  return out;
}

// Each step into a field, list item or array element adds one: an object at depth 0 has its list
// field at 1 and that list's items at 2. Depth 512 still passes and 513 throws.
void CheckDepth(int32_t depth) {
  if (depth > UmlUtils::UmlBalancer::kMaxDepth)
    throw InvalidOperationException("Object graph is too deep or cyclic.");
}

}  // namespace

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
    // The type ids match by now, so when va is a value node vb is one too and needs no null check.
    if (va != nullptr && !va->OwnerIndexer().SameAs(vb->OwnerIndexer())) return false;
    if (a.Name != b.Name) return false;
  }
  return true;
}

bool UmlUtils::StructEquationBalancer(const Dyn& src, const Dyn& dst) {
  return UmlBalancer::StructEquationBalancer(src, dst);
}

bool UmlUtils::UmlBalancer::StructEquationBalancer(const Dyn& src, const Dyn& dst) {
  return Balance(src, dst, 0);
}

bool UmlUtils::UmlBalancer::BalanceArray(Dyn& src, Dyn& dst) {
  return BalanceArrayAt(src, dst, 0);
}

bool UmlUtils::UmlBalancer::BalanceList(const Dyn& src, const Dyn& dst) {
  return BalanceListAt(src, dst, 0);
}

bool UmlUtils::UmlBalancer::Balance(const Dyn& src, const Dyn& dst, int32_t depth) {
  CheckDepth(depth);
  if (src.IsNull() && dst.IsNull()) return false;
  if (src.IsNull() || dst.IsNull())
    throw ArgumentNullException(src.IsNull() ? "src" : "dst",
                                "Cannot balance a null value against an object.");
  // An object shared by both sides needs no work, and stopping here also avoids walking its whole
  // graph.
  if (src.ObjectRef() != nullptr && src.ObjectRef() == dst.ObjectRef()) return false;
  if (src.Type() != dst.Type()) return false;
  // Numbers, texts and enums have no fields to balance.
  Object* s = src.ObjectRef().get();
  Object* d = dst.ObjectRef().get();
  if (s == nullptr || d == nullptr) return false;

  bool changed = false;
  for (const MemberMeta* f : src.Type()->Fields()) {
    if (!IsBalancedField(*f)) continue;
    const TypeMeta& declared = f->ValueType();
    if (declared.IsArray()) {
      Dyn a = f->GetValue(s);
      Dyn b = f->GetValue(d);
      // a and b are local handles that may now refer to new arrays; without the two stores below a
      // replacement would be lost.
      if (BalanceArrayAt(a, b, depth + 1)) {
        f->SetValue(s, a);
        f->SetValue(d, b);
        changed = true;
      }
    } else if (declared.Kind() == TypeKind::Class) {
      const Dyn a = f->GetValue(s);
      const Dyn b = f->GetValue(d);
      if (a.IsNull() != b.IsNull()) {
        if (a.IsNull()) {
          f->SetValue(s, DeepCopy(b));
        } else {
          f->SetValue(d, DeepCopy(a));
        }
        changed = true;
      } else if (!a.IsNull()) {
        // The null case above comes first, so a missing map is still filled with a copy; only two
        // maps that are both present are left as they are.
        if (declared.IsMap()) continue;
        changed |= declared.IsList() ? BalanceListAt(a, b, depth + 1) : Balance(a, b, depth + 1);
      }
    }
    // Interfaces and value records are left alone.
  }
  return changed;
}

bool UmlUtils::UmlBalancer::BalanceListAt(const Dyn& src, const Dyn& dst, int32_t depth) {
  CheckDepth(depth);
  if (src.IsNull() || dst.IsNull()) return false;
  const ListOps* so = src.Type()->GetListOps();
  const ListOps* dop = dst.Type()->GetListOps();
  if (so == nullptr || dop == nullptr) return false;
  Object& s = *src.ObjectRef();
  Object& d = *dst.ObjectRef();
  const int32_t sn = so->count(s);
  const int32_t dn = dop->count(d);
  bool changed = sn != dn;
  if (sn < dn) {
    // With 2 items against 5, copies of items 2, 3 and 4 are appended to the shorter list. Equal
    // counts take the other branch, whose loop then runs zero times.
    for (int32_t i = sn; i < dn; ++i) so->add(s, DeepCopy(dop->get(d, i)));
  } else {
    for (int32_t i = dn; i < sn; ++i) dop->add(d, DeepCopy(so->get(s, i)));
  }
  const int32_t n = so->count(s);
  for (int32_t i = 0; i < n; ++i) changed |= Balance(so->get(s, i), dop->get(d, i), depth + 1);
  return changed;
}

bool UmlUtils::UmlBalancer::BalanceArrayAt(Dyn& src, Dyn& dst, int32_t depth) {
  CheckDepth(depth);
  if (src.IsNull() && dst.IsNull()) return false;
  if (src.IsNull() || dst.IsNull()) {
    (src.IsNull() ? src : dst) = DeepCopy(src.IsNull() ? dst : src);
    return true;
  }
  List<Dyn> sFlat = Flatten(src);
  List<Dyn> dFlat = Flatten(dst);
  const bool resized = sFlat.Count() != dFlat.Count();
  if (resized) {
    const bool srcIsLonger = sFlat.Count() > dFlat.Count();
    const Dyn& longer = srcIsLonger ? src : dst;
    Dyn& shorter = srcIsLonger ? dst : src;
    const std::vector<int32_t> ranges = CUtils::GetArrayRanges(*longer.ObjectRef());
    const ArrayOps* ops = shorter.Type()->GetArrayOps();
    if (ops == nullptr) return false;  // elements the binding cannot reach
    Ref<Object> filled = ops->create(ranges);
    // This also extends the shorter flat list, so both lists have equal counts when the loop below
    // indexes them together. One-dimensional lengths 5 and 3 give a new array of 5: the 3 old
    // elements, then copies of elements 3 and 4.
    FillArray(srcIsLonger ? sFlat : dFlat, srcIsLonger ? dFlat : sFlat, *filled, ranges);
    shorter = Dyn(filled);
  }
  bool changed = resized;
  // Pairs of differing numbers count as unchanged: Balance compares no values, it only fills in
  // what one side lacks.
  for (int32_t i = 0; i < sFlat.Count(); ++i) changed |= Balance(sFlat[i], dFlat[i], depth + 1);
  return changed;
}

void UmlUtils::UmlBalancer::FillArray(const List<Dyn>& more, List<Dyn>& less, Object& ret,
                                      std::span<const int32_t> ranges) {
  for (int32_t i = less.Count(); i < more.Count(); ++i) less.Add(DeepCopy(more[i]));
  const ArrayOps* ops = ret.GetTypeMeta().GetArrayOps();
  if (ops == nullptr) throw ArgumentException("Object must be an array.", "ret");
  for (int32_t k = 0; k < less.Count(); ++k) {
    const std::vector<int32_t> at = CUtils::GetArrayRankIndex(ranges, k);
    // The ranges passed in must describe ret, since they alone decide where each item goes.
    ops->set(ret, CUtils::GetArrayTotalIndex(ranges, at), less[k]);
  }
}

}  // namespace CommonLang
