/*
 * Turns CSV text into records of a reflected type. LoadRecords lets CsvTable cut the text into
 * cells, matches the header row to fields by name, and sends each cell through TextStreamToAny.
 * That splits arrays and lists into pieces and builds each through TextStreamToObject, while
 * single values go to Parser::StringToObject. Apart from the logger, nothing is kept between
 * calls.
 */
#include "base/binding/csv_parser.h"

#include "base/binding/text_internal.h"

#include <algorithm>
#include <string>

#include "base/binding/csv_table.h"
#include "base/binding/parser.h"
#include "base/binding/reflection_util.h"
#include "base/lang/composite_format.h"
#include "base/lang/utf.h"
#include "base/log/logger_factory.h"

namespace CommonLang {
namespace {

// Splits at every occurrence of the separator character, empty pieces kept.
std::vector<std::string_view> SplitAt(std::string_view text, char16_t separator) {
  std::string sep;
  AppendUtf8(sep, separator);
  return detail::SplitKeepEmpty(text, sep);
}

}  // namespace

Logger& CsvParser::log() {
  static const Ref<Logger> logger = LoggerFactory::GetLogger("CsvParser");
  return *logger;
}

// Any type a string can be assigned to counts as primitive, so its text is handed to the parser
// whole and never split into fields.
bool CsvParser::IsTypePrimitive(const TypeMeta& type) {
  return type.IsPrimitive() || type.IsEnum() || type.IsAssignableFrom(StringType());
}

Dyn CsvParser::TextStreamToAny(const Str& ftext, const TypeMeta& type, char16_t f_split,
                               char16_t o_split) {
  if (type.IsArray() || type.IsList()) return TextStreamToList(ftext, type, f_split, o_split);
  // Maps are not read from cells. The null makes LoadRecords skip the cell, so the field keeps the
  // value it had on creation.
  if (type.IsMap()) return Dyn();
  return Parser::StringToObject(ftext, type);
}

Dyn CsvParser::TextStreamToList(const Str& text, const TypeMeta& type, char16_t f_split,
                                char16_t o_split) {
  const TypeMeta* element = nullptr;
  if (type.IsArray()) {
    element = type.ElementType();
  } else if (type.IsList() && type.IsGeneric()) {
    element = type.GenericArguments()[0];
  }
  // A list that is not generic names no element type, so it yields null rather than a list.
  if (element == nullptr) return Dyn();
  // Elements that are records use the other separator. With ';' as f_split and '|' as o_split,
  // "1;2;3" gives three integers, while "1,2|3,4" gives two records whose fields are then cut at
  // ','.
  const auto pieces = SplitAt(text.view(), IsTypePrimitive(*element) ? f_split : o_split);
  if (type.IsArray()) {
    // One dimension, whatever the declared rank.
    const TypeMeta* arrayType = element->ArrayTypeOf(1);
    if (arrayType == nullptr || arrayType->GetArrayOps() == nullptr)
      throw NotSupportedException("No array of " + element->FullName() + " is known.");
    const int32_t length[] = {static_cast<int32_t>(pieces.size())};
    Ref<Object> array = element->CreateArray(length);
    for (size_t i = 0; i < pieces.size(); ++i)
      arrayType->GetArrayOps()->set(*array, static_cast<int32_t>(i),
                                    TextStreamToObject(Str(pieces[i]), *element, u','));
    return Dyn(array);
  }
  const ListOps* ops = type.GetListOps();
  if (ops == nullptr) return Dyn();
  const Dyn list = type.CreateInstance();
  for (std::string_view piece : pieces) {
    const Dyn item = TextStreamToObject(Str(piece), *element, u',');
    // Refused before the add, because a list of value types has no way to hold a null.
    if (item.IsNull() && element->IsValueType()) detail::ThrowNullListItem(*element);
    ops->add(*list.ObjectRef(), item);
  }
  return list;
}

// Fills a record by position: piece i goes to field i. Too few pieces throw, while pieces beyond
// the last field are ignored. Each piece is parsed as a single value, so a list inside such a
// record is not split further.
Dyn CsvParser::TextStreamToObject(const Str& text, const TypeMeta& type, char16_t f_split) {
  if (IsTypePrimitive(type)) return Parser::StringToObject(text, type);
  if (!type.IsClass()) return Dyn();
  const Dyn record = type.CreateInstance();
  const auto pieces = SplitAt(text.view(), f_split);
  const auto fields = type.Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i >= pieces.size()) {
      throw IndexOutOfRangeException("The text '" + text.str() + "' has " +
                                     std::to_string(pieces.size()) + " pieces for the " +
                                     std::to_string(fields.size()) + " fields of " +
                                     type.FullName() + ".");
    }
    // Static fields take their place in the order but are never set.
    if (fields[i]->IsStatic()) continue;
    fields[i]->SetValue(record.ObjectRef().get(),
                        Parser::StringToObject(Str(pieces[i]), fields[i]->ValueType()));
  }
  return record;
}

std::vector<std::pair<Dyn, Dyn>> CsvParser::LoadRecords(const Str& csv_text, const TypeMeta& type,
                                                        const Str& keyName, int32_t row_index,
                                                        int32_t column_index, char16_t f_split,
                                                        char16_t o_split) {
  CsvTable table;
  table.LoadFromText(csv_text);
  // Checked before any row is read, so a wrong key name fails even for a table without data. A key
  // field that exists but has no header column passes, and the records then carry null keys.
  if (!keyName.IsNull()) {
    const MemberMeta* key = type.GetField(keyName.view());
    if (key == nullptr || key->IsStatic())
      throw Exception(FormatOf("keyName[{0}] not found !", keyName));
  }
  // Header cells and the fields they name, by column. Columns past the
  // header row's end name no field, so no row is read past it, nor past
  // its own end: a ragged table costs its cells, not rows times the
  // widest row.
  const int32_t first = column_index < 0 ? 0 : column_index;
  const int32_t named = std::max(table.GetColumnCount(row_index), 0);
  std::vector<Str> headers;
  std::vector<const MemberMeta*> fields;
  for (int32_t c = first; c < named; ++c) {
    headers.push_back(table.GetCell(c, row_index));
    const MemberMeta* field =
        headers.back().IsNull() ? nullptr : type.GetField(headers.back().view());
    // A column that names no usable field still gets a null entry, which keeps both vectors in
    // step with the columns.
    fields.push_back(field != nullptr && !field->IsStatic() ? field : nullptr);
  }
  std::vector<std::pair<Dyn, Dyn>> out;
  for (int32_t r = row_index + 1; r < table.MaxRow; ++r) {
    // `r` can be negative when row_index is below -1.
    if (r < 0 || table.IsEmptyRow(r)) continue;
    const Dyn record = ReflectionUtil::CreateInstance(&type);
    Dyn key;
    const int32_t end = std::min(named, table.GetColumnCount(r));
    for (int32_t c = first; c < end; ++c) {
      // The vectors start at column `first`: with first = 2, column 4 is entry 2.
      const size_t i = static_cast<size_t>(c - first);
      const Str text = table.GetCell(c, r);
      if (text.IsNull() || fields[i] == nullptr) continue;
      // The try covers one cell, so a bad value is logged and costs only its own field. The other
      // cells still load and the record is still returned.
      try {
        const Dyn value = TextStreamToAny(text, fields[i]->ValueType(), f_split, o_split);
        if (value.IsNull()) continue;
        // The key is the converted value, not the cell's text, and it is taken before the field is
        // set, so it stays even if SetValue throws.
        if (!keyName.IsNull() && headers[i] == keyName) key = value;
        fields[i]->SetValue(record.ObjectRef().get(), value);
      } catch (const std::exception& e) {
        log().Error(e.what(), e);
      }
    }
    // Pairs are appended in row order without comparing keys, so duplicate and null keys reach the
    // caller.
    out.emplace_back(key, record);
  }
  return out;
}

}  // namespace CommonLang
