#pragma once

// DictionaryExt: emptiness tests and the key=value text of maps.

#include <string>

#include "base/containers/hash_map.h"
#include "base/lang/composite_format.h"
#include "base/lang/str.h"

namespace CommonLang {

class DictionaryExt {
 public:
  template <class K, class V, class C>
  static bool IsNullOrEmpty(const Ref<HashMap<K, V, C>>& dic) {
    return dic == nullptr || dic->Count() < 1;
  }
  template <class K, class V, class C>
  static bool IsNotEmpty(const Ref<HashMap<K, V, C>>& dic) {
    return dic != nullptr && dic->Count() >= 1;
  }

  // Returns "key=value" per entry in the map's order, joined by ","; a
  // null value gives an empty part. Empty for a null or empty map.
  template <class K, class V, class C>
  static Str GetValue(const Ref<HashMap<K, V, C>>& dic) {
    if (IsNullOrEmpty(dic)) return Str::Empty();
    std::string out;
    bool first = true;
    for (const auto& e : *dic) {
      if (!first) out.push_back(',');
      first = false;
      out += FormatArg(e.Key).Text();
      out.push_back('=');
      out += FormatArg(e.Value).Text();
    }
    return Str(std::move(out));
  }
};

}  // namespace CommonLang
