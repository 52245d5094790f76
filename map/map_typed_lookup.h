#pragma once

// The first element of a list of owning pointers that is a T (or derives
// from it), as the maps and units find their components by class.

template <class T, class List>
T* MapFirstOfType(const List& list) {
  for (const auto& item : list)
    if (auto* typed = dynamic_cast<T*>(item.get())) return typed;
  return nullptr;
}
