#pragma once

// UmlUtils: helpers over value-model trees (a pre-order listing and a
// structural comparison of two listings) and a balancer that makes two
// objects of one class alike in shape by filling what one side lacks with
// deep copies (XmlUtil::CloneObject) from the other.
//
// Stateless; the trees and objects follow their own threading rule. The
// balancer fails on a cyclic graph at a depth limit instead of recursing
// without end.

#include <cstdint>
#include <span>

#include "base/binding/dyn.h"
#include "base/binding/uml_document.h"
#include "base/binding/uml_node.h"
#include "base/lang/list.h"

namespace CommonLang {

class UmlUtils {
 public:
  // Returns the nodes under `root`, pre-order, children in name order,
  // starting with the top value node (the document node is not listed).
  static Ref<List<Ref<UmlNode>>> ListElements(const UmlDocument& root);
  // Appends `data_element` and then the listing of each of its children.
  static void ListElements(const Ref<UmlNode>& data_element, List<Ref<UmlNode>>& array);

  // Returns true iff the listings have the same length and, position by
  // position, nodes of the same class with equal names and, for value
  // nodes, the very same owner indexer (UmlOwnerIndexer::SameAs: fields
  // match across trees, element indices never do).
  static bool StructEquals(const List<Ref<UmlNode>>& r0, const List<Ref<UmlNode>>& r1);

  // UmlBalancer::StructEquationBalancer.
  static bool StructEquationBalancer(const Dyn& src, const Dyn& dst);

  class UmlBalancer {
   public:
    static constexpr int32_t kMaxDepth = 512;

    // Makes `src` and `dst` alike and returns whether it changed either.
    // False for the same object (two nulls too) and for objects of two
    // run-time classes. Otherwise, field by field (public instance
    // fields; numbers, enums, texts and value records left alone): arrays
    // are balanced with BalanceArray and stored back when changed; a
    // field of a class type null on one side only receives a deep copy of
    // the other side's value; lists are balanced with BalanceList; maps
    // are left alone; other objects are balanced recursively. Throws
    // ArgumentNullException when exactly one side is null (as for a null
    // list element facing an object).
    static bool StructEquationBalancer(const Dyn& src, const Dyn& dst);
    // Balances two arrays, either of which may be replaced: a null one by
    // a deep copy of the other, the shorter one by a new array with the
    // longer one's dimension lengths (FillArray). Then element by element.
    static bool BalanceArray(Dyn& src, Dyn& dst);
    // Appends to the shorter list deep copies of the longer one's items
    // beyond its count, then balances item by item.
    static bool BalanceList(const Dyn& src, const Dyn& dst);
    // Maps are never balanced: false.
    static bool BalanceMap(const Dyn&, const Dyn&) { return false; }
    // Appends to `less` deep copies of `more`'s items beyond its count,
    // then stores `less`'s items, in order, into the array `ret` whose
    // dimension lengths are `ranges`: the k-th at the indices that
    // CUtils::GetArrayRankIndex gives for k.
    static void FillArray(const List<Dyn>& more, List<Dyn>& less, Object& ret,
                          std::span<const int32_t> ranges);

   private:
    static bool Balance(const Dyn& src, const Dyn& dst, int32_t depth);
    static bool BalanceArrayAt(Dyn& src, Dyn& dst, int32_t depth);
    static bool BalanceListAt(const Dyn& src, const Dyn& dst, int32_t depth);
  };

  class UmlListSameElements {
   public:
    // Does nothing.
    static void ListSameElements(const List<Ref<UmlDocument>>&) {}
  };
};

}  // namespace CommonLang
