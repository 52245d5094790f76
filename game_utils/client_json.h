#pragma once

// ClientJson: builds the text of one JSON object, member by member, for the
// scripts. Each append writes the member into the text at once and also
// records the key with its typed value, so the builder can be written
// again later as a nested object inside another builder (from the record,
// not from its text, so it need not be finished).
//
// Value kinds (by the declared C++ type): int32_t, bool, float, double,
// int64_t, Str, Ref<ClientJson>, Ref<Array<E>> for E in int32_t, bool, Str,
// int64_t, and Ref<List<E>> for E in int32_t, Str, bool, int64_t,
// Ref<ClientJson>. Integers are written in decimal; a double in the
// general form with 15 significant digits, ".0" added when it has neither
// '.' nor 'E' (2 gives 2.0); a float as its widening to double (0.1f gives
// 0.100000001490116). Strings escape every UTF-16 unit outside 0x20-0x7E
// as \uXXXX (json_text_writer.h).
//
// Nested builders and lists are held by reference: later appends to them
// show when this builder writes them again. The typed array appends copy
// their array first.
//
// Failures: an unsupported kind or an absent value (null text, null
// reference) logs "不支持的类型: type = <type>" through Fun::LogErr, records
// nothing and leaves the name without a value, so the next member and the
// closing brace then throw the writer's InvalidOperationException. A
// repeated key throws CommonLang::DuplicateKeyException after its member was
// written (the record keeps the first value). Any write after Finished
// throws InvalidOperationException, as does a builder that would contain
// itself. A null key, array, list or builder argument, and a null element
// of a text or builder list, throw CommonLang::ArgumentNullException.
//
// Not thread-safe: one caller (the scripts, on the main thread).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/json_text_writer.h"

class ClientJson;

namespace client_json_detail {

template <class T>
struct ArrayRefOf : std::false_type {};
template <class E>
struct ArrayRefOf<CommonLang::Ref<CommonLang::Array<E>>> : std::true_type {
  using Element = E;
};
template <class T>
struct ListRefOf : std::false_type {};
template <class E>
struct ListRefOf<CommonLang::Ref<CommonLang::List<E>>> : std::true_type {
  using Element = E;
};

// The index of T among the alternatives of V, or -1.
template <class T, class V>
struct IndexIn;
template <class T, class... A>
struct IndexIn<T, std::variant<A...>> {
  static constexpr int value = [] {
    constexpr bool hits[] = {std::is_same_v<T, A>...};
    for (int i = 0; i < static_cast<int>(sizeof...(A)); ++i)
      if (hits[i]) return i;
    return -1;
  }();
};

template <class T>
concept TextLike =
    !std::is_same_v<T, CommonLang::Str> &&
    (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
     std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>);

// Element types an array or list is written with, in the order tested.
template <class E>
inline constexpr bool kPlainElement =
    std::is_same_v<E, int32_t> || std::is_same_v<E, bool> || std::is_same_v<E, int64_t> ||
    std::is_same_v<E, float> || std::is_same_v<E, double> || std::is_same_v<E, CommonLang::Str>;

// The name of a declared type in the unsupported-kind line.
template <class T>
std::string DeclaredTypeName() {
  if constexpr (std::is_same_v<T, CommonLang::Ref<ClientJson>>) {
    return "ClientJson";
  } else if constexpr (ArrayRefOf<T>::value) {
    return DeclaredTypeName<typename ArrayRefOf<T>::Element>() + "[]";
  } else if constexpr (ListRefOf<T>::value) {
    return "CommonLang.List`1[" + DeclaredTypeName<typename ListRefOf<T>::Element>() + "]";
  } else {
    const CommonLang::TypeMeta& meta = CommonLang::TypeOf<T>();
    return meta.IsOpaque() ? std::string(typeid(T).name()) : meta.FullName();
  }
}

}  // namespace client_json_detail

class ClientJson : public CommonLang::Object {
 public:
  template <class T>
  using Ref = CommonLang::Ref<T>;
  using Str = CommonLang::Str;

  // The declared type of a recorded value; the order of Value's
  // alternatives.
  enum class ValueType : uint8_t {
    Int,
    Bool,
    Float,
    Double,
    Long,
    String,
    Json,
    IntArray,
    BoolArray,
    StringArray,
    LongArray,
    IntList,
    StringList,
    BoolList,
    LongList,
    JsonList,
  };
  using Value = std::variant<
      int32_t, bool, float, double, int64_t, Str, Ref<ClientJson>, Ref<CommonLang::Array<int32_t>>,
      Ref<CommonLang::Array<bool>>, Ref<CommonLang::Array<Str>>, Ref<CommonLang::Array<int64_t>>,
      Ref<CommonLang::List<int32_t>>, Ref<CommonLang::List<Str>>, Ref<CommonLang::List<bool>>,
      Ref<CommonLang::List<int64_t>>, Ref<CommonLang::List<Ref<ClientJson>>>>;

  class ValueInfo {
   public:
    ValueType type = ValueType::Int;
    Value value;
  };

  // Returns the name the unsupported-kind line gives `type`.
  static const char* TypeName(ValueType type) noexcept;

  // An open, empty object: the text "{".
  ClientJson();
  ClientJson(const ClientJson&) = delete;
  ClientJson& operator=(const ClientJson&) = delete;

  // Writes the member `key` with `value` and records it (see the top of
  // this file for kinds and failures).
  template <class T>
  ClientJson& Append(const Str& key, const T& value) {
    if constexpr (std::is_same_v<T, long long> && !std::is_same_v<long long, int64_t>) {
      return Append(key, static_cast<int64_t>(value));  // the same 64-bit integer
    } else if constexpr (client_json_detail::TextLike<T>) {
      if constexpr (std::is_pointer_v<std::decay_t<T>>)
        return Append(key, Str(static_cast<const char*>(value)));
      else
        return Append(key, Str(std::string_view(value)));
    } else {
      constexpr int kIndex = client_json_detail::IndexIn<T, Value>::value;
      if constexpr (kIndex < 0) {
        return AppendUnsupported(key, client_json_detail::DeclaredTypeName<T>());
      } else {
        return AppendValue(key, ValueInfo{static_cast<ValueType>(kIndex),
                                          Value(std::in_place_index<kIndex>, value)});
      }
    }
  }
  ClientJson& AppendStrValue(const Str& key, const Str& value) { return Append(key, value); }
  ClientJson& AppendIntValue(const Str& key, int32_t value) { return Append(key, value); }
  ClientJson& AppendBoolValue(const Str& key, bool value) { return Append(key, value); }
  // Append of a copy of `param`.
  ClientJson& AppendIntArray(const Str& key, const Ref<CommonLang::Array<int32_t>>& param);
  ClientJson& AppendBoolArray(const Str& key, const Ref<CommonLang::Array<bool>>& param);
  ClientJson& AppendStringArray(const Str& key, const Ref<CommonLang::Array<Str>>& param);

  // Writes `array` as a JSON array value, no key. Elements of int32_t,
  // bool, int64_t, float, double or Str; any other element type gives [].
  template <class T>
  ClientJson& AppendArray(const Ref<CommonLang::Array<T>>& array) {
    if (array == nullptr) throw CommonLang::ArgumentNullException("array");
    jsonWriter.WriteArrayStart();
    if constexpr (client_json_detail::kPlainElement<T>) {
      for (const T& element : *array) WriteElement(element);
    }
    jsonWriter.WriteArrayEnd();
    return *this;
  }
  // As AppendArray, for a list; nested builders are written as objects.
  template <class T>
  ClientJson& AppendList(const Ref<CommonLang::List<T>>& list) {
    if (list == nullptr) throw CommonLang::ArgumentNullException("list");
    jsonWriter.WriteArrayStart();
    if constexpr (client_json_detail::kPlainElement<T> || std::is_same_v<T, Ref<ClientJson>>) {
      for (int32_t i = 0; i < list->Count(); ++i) WriteElement((*list)[i]);
    }
    jsonWriter.WriteArrayEnd();
    return *this;
  }
  // Writes the members recorded in `cJson` as a JSON object value, no key.
  void AppendJson(const Ref<ClientJson>& cJson);

  // Writes the closing brace.
  ClientJson& Finished();
  // The text so far, closed or not.
  Str ToJsonString() const { return Str(builder); }
  // With members recorded: back to the open, empty object "{". Without
  // any: nothing at all, whatever the text holds.
  void Clear();

  // False after an append whose value was not supported.
  bool IsSupport() const noexcept { return isSupport; }
  // The recorded members, in the order their keys were first added.
  const CommonLang::HashMap<Str, ValueInfo>& Values() const noexcept { return values; }

 private:
  ClientJson& AppendValue(const Str& key, ValueInfo info);
  ClientJson& AppendUnsupported(const Str& key, const std::string& typeName);
  void LogUnsupported(std::string_view typeName);
  void WritePropertyName(const Str& key);
  void WriteRecorded(const ValueInfo& info);
  void WriteElement(int32_t value) { jsonWriter.WriteInt(value); }
  void WriteElement(bool value) { jsonWriter.WriteBool(value); }
  void WriteElement(int64_t value) { jsonWriter.WriteLong(value); }
  void WriteElement(float value) { jsonWriter.WriteDouble(static_cast<double>(value)); }
  void WriteElement(double value) { jsonWriter.WriteDouble(value); }
  void WriteElement(const Str& value);
  void WriteElement(const Ref<ClientJson>& value) { AppendJson(value); }

  std::string builder;
  GameUtils::JsonTextWriter jsonWriter;
  CommonLang::HashMap<Str, ValueInfo> values;
  bool isSupport = true;
  bool isWriting = false;  // its members are being written: it may not contain itself
};
