#pragma once

// StringExt: emptiness tests, byte forms, parsing and splitting of texts,
// and lists of texts. Parse failures are reported through the debug log
// (Debuger::Error) where stated, never thrown.
//
// A separator set is a text whose every character is one separator.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/binding/convert.h"
#include "base/binding/dyn.h"
#include "base/binding/type_of.h"
#include "base/lang/array.h"
#include "base/lang/composite_format.h"
#include "base/lang/list.h"
#include "base/lang/str.h"

namespace CommonLang {

class StringExt {
 public:
  static bool IsNullOrEmpty(const Str& strName) { return strName.IsNullOrEmpty(); }
  static bool IsNotEmpty(const Str& strName) { return !strName.IsNullOrEmpty(); }

  // The UTF-8 bytes. Throws ArgumentNullException for null.
  static Ref<ByteArray> GetBytes(const Str& data);
  // One byte per character; a character outside ASCII becomes '?'.
  // Throws ArgumentNullException for null.
  static Ref<ByteArray> GetASCIIBytes(const Str& data);

  // The signed 32-bit integer of the text (blanks around it and a leading
  // sign allowed). On failure logs "转换为Int数据格 data=<text>" as an error
  // and returns 0.
  static int32_t ParseToInt(const Str& data);

  // Null for a null or empty text. Splits at any character of `separator`
  // (",", when it is null or empty), drops empty parts and parses each;
  // an empty array when any part fails, logging nothing.
  static Ref<Array<int32_t>> SplitToIntArray(const Str& data, const Str& separator = Str());
  // As SplitToIntArray, but an empty list for a null or empty text and
  // each part read with ParseToInt (a bad part gives 0 and an error line).
  static Ref<List<int32_t>> SplitToList(const Str& data, const Str& separator = Str());

  // Null for a null or empty text. Splits at any character of `separator`
  // (white space, when it is null or empty), drops empty parts and
  // converts each part to T as the general conversion does (numbers,
  // booleans, texts); null when any part fails.
  template <class T>
  static Ref<Array<T>> SplitToArray(const Str& text, const Str& separator = Str()) {
    if (text.IsNullOrEmpty()) return nullptr;
    try {
      const std::vector<std::string> parts = SplitForArray(text, separator);
      auto out = New<Array<T>>(static_cast<int32_t>(parts.size()));
      for (size_t i = 0; i < parts.size(); ++i)
        (*out)[static_cast<int32_t>(i)] = DynCast<T>(ConvertTo(Dyn(Str(parts[i])), TypeOf<T>()));
      return out;
    } catch (const std::exception&) {
      return nullptr;
    }
  }

  // The elements' texts joined by `separator`; empty for a null or empty
  // list. A null element gives an empty part.
  template <class T>
  static Str JoinToString(const Ref<List<T>>& resNameList, std::string_view separator) {
    if (resNameList == nullptr || resNameList->Count() == 0) return Str::Empty();
    std::string out;
    bool first = true;
    for (const auto& e : *resNameList) {
      if (!first) out.append(separator);
      first = false;
      out += FormatArg(e).Text();
    }
    return Str(std::move(out));
  }

  // New lists, in order, of the texts that are not null or empty, of the
  // first occurrence of each distinct text, or of both. A null or empty
  // input gives a new empty list.
  static Ref<List<Str>> GetNotEmptyList(const Ref<List<Str>>& dataList);
  static Ref<List<Str>> GetUniqueList(const Ref<List<Str>>& dataList);
  static Ref<List<Str>> GetUniqueNotEmptyList(const Ref<List<Str>>& dataList);

  // Reads the number at the end of a name ("unit12" gives 12): the trimmed
  // name's last 1, 2, 3... characters are parsed in turn, `num` taking each
  // value that parses, until one does not. Returns whether any parsed;
  // `num` is 0 when none did.
  static bool TryGetSurfixNumber(const Str& resName, int32_t& num);

 private:
  static std::vector<std::string> SplitForArray(const Str& text, const Str& separator);
};

}  // namespace CommonLang
