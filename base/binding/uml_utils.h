#pragma once

// UmlUtils: helpers over value-model trees: a pre-order listing and a
// structural comparison of two listings. Stateless; the trees follow
// their own threading rule.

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

  class UmlListSameElements {
   public:
    // Does nothing.
    static void ListSameElements(const List<Ref<UmlDocument>>&) {}
  };
};

}  // namespace CommonLang
