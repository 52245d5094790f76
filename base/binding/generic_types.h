/*
 * Builds one run-time description per constructed collection type. Each builder fetches the
 * descriptions of the element, key or value types first, fills a Shell with names, kind and a
 * constructor, and passes it to AddConstructedType, whose stored result a function-local static
 * keeps. When the contents are Boxable, the description also points to a table of functions that
 * work on a plain Object& and exchange elements as Dyn; values going in pass through UnboxElement.
 */
#pragma once

// Descriptions of the constructed collection types: List<T>, Array<T>,
// MdArray<T, Rank> and HashMap<K, V>. Each is made on first use and
// entered into the registry's index, so data can name it
// ("CommonLang.List`1[int32]", "int32[]", "int32[,]",
// "CommonLang.HashMap`2[int32,string]").

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"

namespace CommonLang {

// Declared here without their bodies; the full definition must be visible where a builder below is
// instantiated.
template <class T>
class List;
template <class T>
class Array;
template <class T, int Rank>
class MdArray;
template <class K, class V, class KeyComparer>
class HashMap;

namespace detail {

// Stores a constructed description for the life of the process and enters
// it into the registry's index of constructed types.
const TypeMeta& AddConstructedType(TypeMeta::Shell shell);

// Turns a Dyn into a T for storing. Null becomes T{} for value types, so setting null in a
// List<int32_t> stores 0; Str, Ref and Dyn pass their null on to TryUnbox. A value that TryUnbox
// refuses throws before the container is touched.
template <class T>
T UnboxElement(const Dyn& d) {
  T out{};
  if (d.IsNull() && !std::is_same_v<T, Str> && !IsRef<T>::value && !std::is_same_v<T, Dyn>) return out;
  if (!DynTraits<T>::TryUnbox(d, out))
    throw InvalidCastException("The value of type " + (d.Type() ? d.Type()->FullName() : std::string("null")) +
                               " cannot be stored as " + TypeOf<T>().FullName() + ".");
  return out;
}

template <class T>
const TypeMeta& ListTypeMeta() {
  // The static runs the lambda once, even when several threads arrive together, so the type is
  // entered in the index a single time.
  static const TypeMeta* meta = [] {
    using L = List<T>;
    const TypeMeta& element = TypeOf<T>();
    TypeMeta::Shell shell;
    shell.name = "List`1";
    // Nesting needs no extra work: List<List<int32_t>> gives
    // "CommonLang.List`1[CommonLang.List`1[int32]]".
    shell.fullName = "CommonLang.List`1[" + element.FullName() + "]";
    shell.kind = TypeKind::Class;
    shell.collection = true;
    shell.cppType = typeid(L);
    shell.genericArguments = {&element};
    shell.constructor = []() -> Ref<Object> { return New<L>(); };
    if constexpr (Boxable<T>) {
      // Static because the description keeps just its address. The entries are positional and must
      // follow the member order of ListOps. Their casts are unchecked, so the Object passed in
      // must really be an L.
      static const ListOps ops{
          [](int32_t capacity) -> Ref<Object> { return New<L>(capacity); },
          [](const Object& o) { return static_cast<const L&>(o).Count(); },
          [](const Object& o, int32_t i) { return DynTraits<T>::Box(static_cast<const L&>(o)[i]); },
          [](Object& o, int32_t i, const Dyn& v) { static_cast<L&>(o).Set(i, UnboxElement<T>(v)); },
          [](Object& o, const Dyn& v) { static_cast<L&>(o).Add(UnboxElement<T>(v)); },
          [](Object& o) { static_cast<L&>(o).Clear(); },
      };
      shell.listOps = &ops;
    }
    return &AddConstructedType(std::move(shell));
  }();
  return *meta;
}

// Rank 1 gives "[]", rank 3 "[,,]". REQUIRES: rank >= 1, as rank - 1 becomes an unsigned count.
inline std::string RankSuffix(int rank) {
  std::string s = "[";
  s.append(static_cast<size_t>(rank - 1), ',');
  s.push_back(']');
  return s;
}

template <class A, class T, int Rank>
const TypeMeta& MakeArrayTypeMeta() {
  const TypeMeta& element = TypeOf<T>();
  TypeMeta::Shell shell;
  shell.name = element.Name() + RankSuffix(Rank);
  shell.fullName = element.FullName() + RankSuffix(Rank);
  shell.kind = TypeKind::Array;
  shell.collection = true;
  shell.cppType = typeid(A);
  shell.elementType = &element;
  shell.rank = Rank;
  shell.constructor = []() -> Ref<Object> { return A::Create({}); };
  if constexpr (Boxable<T>) {
    static const ArrayOps ops{
        [](std::span<const int32_t> lengths) -> Ref<Object> { return A::Create(lengths); },
        [](const Object& o, int32_t dim) { return static_cast<const A&>(o).GetLength(dim); },
        [](const Object& o) { return static_cast<const A&>(o).Length(); },
        [](const Object& o, int32_t i) { return DynTraits<T>::Box(static_cast<const A&>(o).Flat(i)); },
        [](Object& o, int32_t i, const Dyn& v) { static_cast<A&>(o).Flat(i) = UnboxElement<T>(v); },
    };
    shell.arrayOps = &ops;
  }
  const TypeMeta& meta = AddConstructedType(std::move(shell));
  // Links the element to its array type through the stored description; `shell` is a local that
  // has been moved from.
  element.SetArrayTypeOf(Rank, &meta);
  return meta;
}

template <class T>
const TypeMeta& ArrayTypeMeta() {
  static const TypeMeta& meta = MakeArrayTypeMeta<Array<T>, T, 1>();
  return meta;
}

template <class T, int Rank>
const TypeMeta& MdArrayTypeMeta() {
  static const TypeMeta& meta = MakeArrayTypeMeta<MdArray<T, Rank>, T, Rank>();
  return meta;
}

template <class K, class V, class C>
const TypeMeta& HashMapTypeMeta() {
  static const TypeMeta* meta = [] {
    using M = HashMap<K, V, C>;
    const TypeMeta& key = TypeOf<K>();
    const TypeMeta& value = TypeOf<V>();
    TypeMeta::Shell shell;
    shell.name = "HashMap`2";
    shell.fullName = "CommonLang.HashMap`2[" + key.FullName() + "," + value.FullName() + "]";
    shell.kind = TypeKind::Class;
    shell.collection = true;
    shell.cppType = typeid(M);
    shell.genericArguments = {&key, &value};
    shell.constructor = []() -> Ref<Object> { return New<M>(); };
    if constexpr (Boxable<K> && Boxable<V>) {
      // Keys go through UnboxElement too, so in a map with int32 keys a null key reads, writes and
      // tests key 0.
      static const MapOps ops{
          [](int32_t capacity) -> Ref<Object> { return New<M>(capacity); },
          [](const Object& o) { return static_cast<const M&>(o).Count(); },
          [](const Object& o, const std::function<void(const Dyn&, const Dyn&)>& visit) {
            for (const auto& e : static_cast<const M&>(o)) visit(DynTraits<K>::Box(e.Key), DynTraits<V>::Box(e.Value));
          },
          [](Object& o, const Dyn& k, const Dyn& v) { static_cast<M&>(o).Put(UnboxElement<K>(k), UnboxElement<V>(v)); },
          [](const Object& o, const Dyn& k) { return DynTraits<V>::Box(static_cast<const M&>(o).Get(UnboxElement<K>(k))); },
          [](const Object& o, const Dyn& k) { return static_cast<const M&>(o).ContainsKey(UnboxElement<K>(k)); },
      };
      shell.mapOps = &ops;
    }
    return &AddConstructedType(std::move(shell));
  }();
  return *meta;
}

}  // namespace detail
}  // namespace CommonLang
