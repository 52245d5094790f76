#pragma once
// Typed JSON binding of the config tables. A table file is one JSON array of
// row objects; the Constant table is one object. Members bind to the field
// of exactly the same name; a missing member leaves its field at its
// default (0, false, absent), `[]` gives an empty list, `null` an absent
// text, list or record. Members that name no field are skipped and
// counted. A JSON value of the wrong kind fails the whole bind with a
// message naming the table, the row and the member.
//
// The text is read once, straight into the rows, without an intermediate
// document. Tables arrive in downloaded bundles, so the text's size and
// nesting are limited and malformed text is an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "config/config_type_info.h"

struct ConfigBindOptions {
  std::size_t maxTextBytes = std::size_t{64} << 20;
  // Arrays and objects inside one another, the outermost counted.
  std::int32_t maxDepth = 32;
};

struct ConfigBindResult {
  bool ok = false;
  bool isNull = false;  // the text is `null`: no rows, the record untouched
  std::int32_t rows = 0;
  std::int32_t unknownMembers = 0;             // occurrences skipped
  std::vector<std::string> unknownMemberNames;  // distinct, the first few
  std::string error;                            // when !ok
};

// Appends a new default row to `context` and returns its address.
using ConfigRowAppend = void* (*)(void* context);

// Binds `text`, a JSON array of objects of `type`, appending one row per
// element through `append`. `table` names the table in messages.
ConfigBindResult BindConfigRows(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                                void* context, ConfigRowAppend append, const ConfigBindOptions& options = {});

// Binds `text`, one JSON object, into `record` (an object of `type`).
ConfigBindResult BindConfigObject(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                                  void* record, const ConfigBindOptions& options = {});

// Binds a table file of any row type into `rows`, each element owning a row
// of `type`. On failure `rows` is left as it was.
ConfigBindResult BindConfigRows(std::string_view table, const ConfigTypeInfo& type, std::string_view text,
                                std::vector<std::shared_ptr<void>>& rows, const ConfigBindOptions& options = {});

namespace config_detail {
template <class Row>
void* ConfigAppendRow(void* context) {
  auto& rows = *static_cast<std::vector<CommonLang::Ref<Row>>*>(context);
  rows.push_back(std::make_shared<Row>());
  return rows.back().get();
}
}  // namespace config_detail

// Binds a table file into `rows`. On failure `rows` is left as it was.
template <class Row>
ConfigBindResult BindConfigRows(std::string_view table, std::string_view text, std::vector<CommonLang::Ref<Row>>& rows,
                                const ConfigBindOptions& options = {}) {
  const std::size_t before = rows.size();
  ConfigBindResult result = BindConfigRows(table, ConfigTypeOf<Row>(), text, &rows,
                                           &config_detail::ConfigAppendRow<Row>, options);
  if (!result.ok) rows.resize(before);
  return result;
}

// Binds one JSON object into `record`. On failure, or for `null`, `record`
// is left as it was.
template <class T>
ConfigBindResult BindConfigObject(std::string_view table, std::string_view text, T& record,
                                  const ConfigBindOptions& options = {}) {
  T bound{};
  ConfigBindResult result = BindConfigObject(table, ConfigTypeOf<T>(), text, &bound, options);
  if (result.ok && !result.isNull) record = std::move(bound);
  return result;
}
