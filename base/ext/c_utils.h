#pragma once

// CUtils: the base library's drawer of small static helpers.
//
// Random helpers draw only from the caller's source and only in the order
// and forms stated with each; battle determinism depends on it. They never
// assume the source's doubles lie in [0, 1): a subclass may return others.
//
// The clone helpers copy elements through ICloneable; a null element stays
// null. The list helpers change the given containers in place. The
// encodings UTF8 and UTF8_BOM are constants, ready before any code runs.
//
// Nothing here keeps state; every helper is safe to call from any thread
// on containers that thread owns.

#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <list>
#include <queue>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/ext/cloneable.h"
#include "base/ext/encoding.h"
#include "base/lang/array.h"
#include "base/lang/composite_format.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"
#include "base/lang/object.h"
#include "base/math/random.h"
#include "base/time/current_time.h"

namespace CommonLang {

namespace cutils_detail {
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<List<T>> : std::true_type {};
template <class T>
struct IsStdList : std::false_type {};
template <class T, class A>
struct IsStdList<std::list<T, A>> : std::true_type {};

template <class C>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<C&>()))>;

// The text of one element in the list and map texts: empty for null.
template <class T>
std::string TextOf(const T& v) {
  return FormatArg(v).Text();
}
}  // namespace cutils_detail

class CUtils {
 public:
  // Returns true when `data` is to be removed.
  template <class T>
  using TestRemove = std::function<bool(const T& data)>;

  // UTF-8 without a byte-order mark; malformed bytes decode as U+FFFD.
  static inline constinit const UTF8Encoding UTF8{false};
  // The same, with the preamble EF BB BF.
  static inline constinit const UTF8Encoding UTF8_BOM{true};

  // The local wall clock in milliseconds (see base/time/current_time.h).
  static int64_t CurrentTimeMS() { return CommonLang::CurrentTimeMS(); }

  // ---- Random ----

  // Draws one double d; returns d * 100 < percent, in double precision.
  static bool RandomPercent(Random& random, float percent);
  // Returns `value` without a draw when `factor` is exactly 0; else draws
  // one double d and returns value * (float)(d * factor + factor * 0.5f)
  // + value.
  static float RandomFactor(Random& random, float value, float factor);

  // Returns the default value for an empty sequence without a draw; else
  // the element at Next(count).
  template <class T>
  static T GetRandomInArray(const List<T>& list, Random& random) {
    if (list.Count() == 0) return T{};
    return list[random.Next(list.Count())];
  }
  template <class T>
  static T GetRandomInArray(const Array<T>& array, Random& random) {
    if (array.Length() == 0) return T{};
    return array[random.Next(array.Length())];
  }

  // Shuffles in place: for n from count - 1 down to 0, swaps the elements
  // at n and at Next(0, count). The draw spans the whole sequence, so
  // exactly count draws are made (kept for result parity: the order is
  // not uniform over the permutations).
  template <class T>
  static void RandomList(Random& random, List<T>& list) {
    const int32_t count = list.Count();
    for (int32_t n = count - 1; n >= 0; --n) SwapInList(list, random.Next(0, count), n);
  }
  template <class T>
  static void RandomArray(Random& random, Array<T>& array) {
    const int32_t count = array.Length();
    for (int32_t n = count - 1; n >= 0; --n) SwapInArray(array, random.Next(0, count), n);
  }

  // Returns a value of the described enum E: its values in ascending order
  // of their unsigned binary value, the one at Next(0, count); E{} without
  // a draw when E has no values.
  template <class E>
  requires std::is_enum_v<E>
  static E RandomEnumValue(Random& random) {
    const std::vector<int64_t> values = TypeOf<E>().EnumValues();
    if (values.empty()) return E{};
    const int32_t i = random.Next(0, static_cast<int32_t>(values.size()));
    if (i < 0 || static_cast<size_t>(i) >= values.size())
      throw IndexOutOfRangeException();  // a subclass's stray draw
    return static_cast<E>(values[static_cast<size_t>(i)]);
  }

  // ---- Clones ----

  // Returns null for null; else `src`'s clone as a T (T defaults to the
  // source's own type). Throws InvalidCastException when `src` is not
  // cloneable or its clone is not a T.
  template <class T = void, class S>
  static Ref<std::conditional_t<std::is_void_v<T>, S, T>> TryClone(const Ref<S>& src) {
    using R = std::conditional_t<std::is_void_v<T>, S, T>;
    if (src == nullptr) return nullptr;
    const ICloneable* cloneable = nullptr;
    if constexpr (std::is_base_of_v<ICloneable, S>) {
      cloneable = src.get();
    } else {
      cloneable = dynamic_cast<const ICloneable*>(src.get());
    }
    if (cloneable == nullptr) throw InvalidCastException("Specified cast is not valid.");
    Ref<Object> clone = cloneable->Clone();
    if (clone == nullptr) return nullptr;
    if constexpr (std::is_same_v<R, Object>) {
      return clone;
    } else {
      Ref<R> cast = std::dynamic_pointer_cast<R>(clone);
      if (cast == nullptr) throw InvalidCastException("Specified cast is not valid.");
      return cast;
    }
  }

  // Returns null for null; else a new array of the clones, index by index.
  template <class T>
  static Ref<Array<Ref<T>>> CloneArray(const Ref<Array<Ref<T>>>& src) {
    if (src == nullptr) return nullptr;
    auto out = New<Array<Ref<T>>>(src->Length());
    for (int32_t i = 0; i < src->Length(); ++i) (*out)[i] = TryClone<T>((*src)[i]);
    return out;
  }

  // Returns null for null; else a new list (capacity: the source's count)
  // of the clones in source order.
  template <class T>
  static Ref<List<Ref<T>>> CloneList(const Ref<List<Ref<T>>>& src) {
    if (src == nullptr) return nullptr;
    auto out = New<List<Ref<T>>>(src->Count());
    for (const auto& e : *src) out->Add(TryClone<T>(e));
    return out;
  }

  // Returns null for null; else a new map (capacity: the source's count)
  // holding, in the source's key order, each key itself with the clone of
  // its value.
  template <class K, class V, class C>
  static Ref<HashMap<K, Ref<V>, C>> CloneMap(const Ref<HashMap<K, Ref<V>, C>>& map) {
    if (map == nullptr) return nullptr;
    auto out = New<HashMap<K, Ref<V>, C>>(map->Count());
    for (const auto& key : map->Keys()) out->Add(key, TryClone<V>(map->Get(key)));
    return out;
  }

  // ---- Lists and arrays ----

  // Removes the elements from `length` on, or appends default values until
  // the count is `length`.
  template <class T>
  static void SetListSize(List<T>& list, int32_t length) {
    const int32_t count = list.Count();
    if (length < count) {
      list.RemoveRange(length, count - length);
    } else {
      for (int32_t i = count; i < length; ++i) list.Add(T{});
    }
  }

  // Removes from `src`, scanning from its last index down to 0, every
  // element that is not null and that `collection` contains. Nothing
  // happens for an empty collection. Returns `src`.
  template <class T, class C>
  requires requires(const C& c, const T& v) {
    { c.Contains(v) } -> std::convertible_to<bool>;
    { c.Count() } -> std::convertible_to<int32_t>;
  }
  static List<T>& RemoveAll(List<T>& src, const C& collection) {
    if (collection.Count() == 0) return src;
    for (int32_t i = src.Count() - 1; i >= 0; --i) {
      const T& e = src[i];
      if (!IsNullValue(e) && collection.Contains(e)) src.RemoveAt(i);
    }
    return src;
  }

  // Calls `test` once per element, from the last index down to 0; then
  // removes each match by value (the first equal element), the last match
  // found first.
  template <class T>
  static void RemoveAll(List<T>& list, const std::type_identity_t<TestRemove<T>>& test) {
    if (list.Count() == 0) return;
    Ref<List<T>> removes;
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
      const T e = list[i];
      if (test(e)) {
        if (removes == nullptr) removes = New<List<T>>(2);
        removes->Add(e);
      }
    }
    if (removes == nullptr) return;
    for (const T& e : *removes) list.Remove(e);
  }

  // A collection that is not an index list: enumerated in its own order;
  // the matches are then removed by value, the last match found first.
  template <class C>
  requires(!cutils_detail::IsList<C>::value && !cutils_detail::IsStdList<C>::value &&
           requires(C & c, const cutils_detail::ElementOf<C>& v) {
             c.Remove(v);
             c.Count();
           }) static void RemoveAll(C& collection,
                                    const TestRemove<cutils_detail::ElementOf<C>>& test) {
    using T = cutils_detail::ElementOf<C>;
    if (collection.Count() == 0) return;
    Ref<List<T>> removes;
    for (const auto& e : collection) {
      if (test(e)) {
        if (removes == nullptr) removes = New<List<T>>(2);
        removes->Add(e);
      }
    }
    if (removes == nullptr) return;
    for (int32_t i = removes->Count() - 1; i >= 0; --i) collection.Remove((*removes)[i]);
  }

  // A linked list: walked from the last node back to the first; the
  // matching nodes are then unlinked in the order found.
  template <class T, class A>
  static void RemoveAll(std::list<T, A>& list, const std::type_identity_t<TestRemove<T>>& test) {
    if (list.empty()) return;
    std::vector<typename std::list<T, A>::iterator> removes;
    for (auto it = list.end(); it != list.begin();) {
      --it;
      if (test(*it)) removes.push_back(it);
    }
    for (const auto& it : removes) list.erase(it);
  }

  // Returns the default value for an empty sequence; else the element at
  // `index` clamped into [0, count - 1].
  template <class T>
  static T GetMinOrMax(const List<T>& list, int32_t index) {
    if (list.Count() == 0) return T{};
    return list[std::clamp(index, 0, list.Count() - 1)];
  }
  template <class T>
  static T GetMinOrMax(const Array<T>& array, int32_t index) {
    if (array.Length() == 0) return T{};
    return array[std::clamp(index, 0, array.Length() - 1)];
  }

  // True for the same array (two nulls included); false when one is null
  // or the lengths differ; else whether every pair of elements is equal.
  template <class T>
  static bool ArraysEqual(const Ref<Array<T>>& a1, const Ref<Array<T>>& a2) {
    if (a1 == a2) return true;
    if (a1 == nullptr || a2 == nullptr) return false;
    if (a1->Length() != a2->Length()) return false;
    EqualityComparer<T> eq;
    for (int32_t i = 0; i < a1->Length(); ++i)
      if (!eq.Equals((*a1)[i], (*a2)[i])) return false;
    return true;
  }

  // Returns a new array of a's elements followed by b's.
  template <class T>
  static Ref<Array<T>> ArrayLink(const Array<T>& a, const Array<T>& b) {
    const int64_t length = static_cast<int64_t>(a.Length()) + b.Length();
    if (length > INT32_MAX) throw OverflowException("Array dimensions exceeded supported range.");
    auto out = New<Array<T>>(static_cast<int32_t>(length));
    std::copy(a.begin(), a.end(), out->begin());
    std::copy(b.begin(), b.end(), out->begin() + a.Length());
    return out;
  }

  // Adds every element of `src`, in its order, to `dst`.
  template <class Src, class Dst>
  requires requires(Dst& d, const cutils_detail::ElementOf<const Src>& v) { d.Add(v); }
  static void ArrayCopy(const Src& src, Dst& dst) {
    for (const auto& e : src) dst.Add(e);
  }
  // Enqueues every element of `src`, in its order.
  template <class Src, class T, class Container>
  static void ArrayCopy(const Src& src, std::queue<T, Container>& dst) {
    for (const auto& e : src) dst.push(e);
  }

  // Returns a new list (with that capacity when it is at least 1) of the
  // untyped elements (dynamic values or objects) as T. Throws
  // InvalidCastException for an element that is not a T.
  template <class T, class Range>
  static Ref<List<T>> ToGenericList(const Range& sequence, int32_t capacity) {
    auto out = capacity >= 1 ? New<List<T>>(capacity) : New<List<T>>();
    for (const auto& e : sequence) out->Add(DynCast<T>(ToDyn(e)));
    return out;
  }

  template <class T>
  static void Swap(T& a, T& b) {
    using std::swap;
    swap(a, b);
  }
  template <class T>
  static void SwapInArray(Array<T>& array, int32_t i, int32_t j) {
    T tmp = array[i];
    array[i] = array[j];
    array[j] = std::move(tmp);
  }
  template <class T>
  static void SwapInList(List<T>& list, int32_t i, int32_t j) {
    T tmp = list[i];
    list.Set(i, list[j]);
    list.Set(j, std::move(tmp));
  }

  // ---- Texts ----

  // Two lowercase hex digits per byte ("0f").
  static Str ToHexString(std::span<const uint8_t> data);
  // Two uppercase hex digits per byte ("0F").
  static Str BinToHex(std::span<const uint8_t> bin);
  // Parses pairs of hex digits (either case), a "0" put in front of a text
  // of odd length. Throws FormatException for a pair that is not hex.
  static Ref<ByteArray> HexToBin(const Str& hex);

  // A size with a one-letter unit, switching to the next unit at 11 of it:
  // "5000b", "11.736k", "3.512m", "g", "t"; the part after the point is a
  // count of 1024ths.
  static Str ToBytesSizeString(int64_t bytes);

  // For each element: prefix, its text (empty for null), split unless it
  // is the last, suffix.
  template <class T>
  static Str ListToString(const List<T>& list, std::string_view split, std::string_view prefix,
                          std::string_view suffix) {
    return JoinTexts(list, list.Count(), split, prefix, suffix);
  }
  template <class T>
  static Str ArrayToString(const Array<T>& array, std::string_view split, std::string_view prefix,
                           std::string_view suffix) {
    return JoinTexts(array, array.Length(), split, prefix, suffix);
  }
  // For each key in the map's order: prefix, key, kv_split, value, suffix;
  // then line_split unless it is the last entry.
  template <class K, class V, class C>
  static Str MapToString(const HashMap<K, V, C>& map, std::string_view kv_split,
                         std::string_view line_split, std::string_view prefix,
                         std::string_view suffix) {
    std::string out;
    int32_t i = 0;
    const int32_t count = map.Count();
    for (const auto& e : map) {
      out.append(prefix);
      out += cutils_detail::TextOf(e.Key);
      out.append(kv_split);
      out += cutils_detail::TextOf(e.Value);
      out.append(suffix);
      if (++i < count) out.append(line_split);
    }
    return Str(std::move(out));
  }

  // Replaces, in this order, every "YY" with the year (at least four
  // digits), "MM" month, "DD" day, "hh" hour (0-23), "mm" minute and "ss"
  // second (at least two digits each). The local time is used as given.
  static Str FormatTime(std::chrono::local_time<std::chrono::milliseconds> time, const Str& format);
  template <class Duration>
  static Str FormatTime(std::chrono::local_time<Duration> time, const Str& format) {
    return FormatTime(std::chrono::floor<std::chrono::milliseconds>(time), format);
  }
  // "hh" becomes seconds / 3600 (no padding), "mm" the minutes within the
  // hour and "ss" seconds % 60 (two digits at least).
  static Str FormatTime(int32_t seconds, const Str& format);

  // Decodes with UTF8_BOM when the data is longer than 3 bytes and starts
  // with EF BB BF, else with UTF8; a leading mark stays as U+FEFF.
  static Str DecodeUTF8(std::span<const uint8_t> data);

  // Returns the address of the object as an integer; 0 for null.
  static intptr_t ToIntPtr(const Object* obj) { return reinterpret_cast<intptr_t>(obj); }
  template <class T>
  static intptr_t ToIntPtr(const Ref<T>& obj) {
    return reinterpret_cast<intptr_t>(obj.get());
  }

  // ---- Multi-dimensional indices (row-major) ----

  // Returns the length of each dimension, outermost first.
  template <class T>
  static std::vector<int32_t> GetArrayRanges(const Array<T>& array) {
    return {array.Length()};
  }
  template <class T, int Rank>
  static std::vector<int32_t> GetArrayRanges(const MdArray<T, Rank>& array) {
    std::vector<int32_t> out(static_cast<size_t>(Rank));
    for (int d = 0; d < Rank; ++d) out[static_cast<size_t>(d)] = array.GetLength(d);
    return out;
  }
  // The same for any described array object. Throws ArgumentException for
  // other objects.
  static std::vector<int32_t> GetArrayRanges(const Object& array);

  // Returns the flat index of per-dimension `indices`. No range check;
  // arithmetic wraps in 32 bits.
  static int32_t GetArrayTotalIndex(std::span<const int32_t> ranks,
                                    std::span<const int32_t> indices);
  // Returns the per-dimension indices of a flat index. Up to four
  // dimensions no range check is made (the outermost index is not
  // reduced); five and more go through GetArrayIndex.
  static std::vector<int32_t> GetArrayRankIndex(std::span<const int32_t> ranks,
                                                int32_t total_index);
  // The sum of index * stride over the dimensions.
  static int32_t GetArrayIndex(std::span<const int32_t> ranks, std::span<const int32_t> indices);
  // The per-dimension indices of `index`. Throws Exception(" Array Out of
  // index " + index) unless 0 <= index < the product of the lengths.
  static std::vector<int32_t> GetArrayIndex(std::span<const int32_t> ranks, int32_t index);

 private:
  template <class Seq>
  static Str JoinTexts(const Seq& seq, int32_t count, std::string_view split,
                       std::string_view prefix, std::string_view suffix) {
    std::string out;
    int32_t i = 0;
    for (const auto& e : seq) {
      out.append(prefix);
      out += cutils_detail::TextOf(e);
      if (++i < count) out.append(split);
      out.append(suffix);
    }
    return Str(std::move(out));
  }
};

}  // namespace CommonLang
