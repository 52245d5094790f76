#pragma once

// CsvParser: CSV text whose header row names fields, turned into a list or
// a map of records. Each cell is converted by the declared type of the
// field it fills: scalars through the value parser; arrays and lists split
// at `f_split` (items of a scalar type) or `o_split` (records), and a
// record item's pieces split at ',' fill its fields in order.
//
// A cell that fails to convert or store is logged at ERROR (logger
// "CsvParser") and skipped; its row goes on. A record type without a
// parameterless constructor, a missing key field, a duplicate key and a
// key of the wrong type fail the whole call. Data never sets static
// fields. Stateless; thread-safe.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "base/log/logger.h"

namespace CommonLang {

class CsvParser {
 public:
  static Logger& log();

  // One T per non-empty row after the header row `row_index`, from column
  // `column_index` on.
  template <class T>
  static Ref<List<Ref<T>>> LoadCSVObjectList(const Str& csv_text, int32_t row_index,
                                             int32_t column_index, char16_t f_split,
                                             char16_t o_split) {
    auto list = New<List<Ref<T>>>();
    for (const auto& [key, record] :
         LoadRecords(csv_text, TypeOf<T>(), Str(), row_index, column_index, f_split, o_split))
      list->Add(DynCast<Ref<T>>(record));
    return list;
  }

  // One entry per non-empty row that has a key: the value of the column
  // headed `keyName`. Throws Exception "keyName[...] not found !" when T
  // has no such field, DuplicateKeyException for a key seen before and
  // InvalidCastException for a key that is not a K.
  template <class K, class T>
  static Ref<HashMap<K, Ref<T>>> LoadCSVObjectMap(const Str& csv_text, const Str& keyName,
                                                  int32_t row_index, int32_t column_index,
                                                  char16_t f_split, char16_t o_split) {
    auto map = New<HashMap<K, Ref<T>>>();
    for (const auto& [key, record] :
         LoadRecords(csv_text, TypeOf<T>(), keyName, row_index, column_index, f_split, o_split)) {
      if (key.IsNull()) continue;  // a row without a key is dropped
      map->Add(DynCast<K>(key), DynCast<Ref<T>>(record));
    }
    return map;
  }

  // The value of one cell for a field of `type`: arrays and lists by
  // TextStreamToList, maps none, the rest by Parser::StringToObject.
  static Dyn TextStreamToAny(const Str& ftext, const TypeMeta& type, char16_t f_split,
                             char16_t o_split);
  // An array (one slot per piece) or a list (one item per piece) of the
  // cell split at every separator, empty pieces kept.
  static Dyn TextStreamToList(const Str& text, const TypeMeta& type, char16_t f_split,
                              char16_t o_split);
  // A scalar by the value parser; a record whose fields, in order, take
  // the pieces of `text` split at `f_split` (fewer pieces than fields
  // fail); null for other value types.
  static Dyn TextStreamToObject(const Str& text, const TypeMeta& type, char16_t f_split);
  // True for primitives, enums and the types a string can be assigned to.
  static bool IsTypePrimitive(const TypeMeta& type);

  // The rows as (key, record) pairs; the key is null without `keyName` or
  // when the row has none.
  static std::vector<std::pair<Dyn, Dyn>> LoadRecords(const Str& csv_text, const TypeMeta& type,
                                                      const Str& keyName, int32_t row_index,
                                                      int32_t column_index, char16_t f_split,
                                                      char16_t o_split);
};

}  // namespace CommonLang
