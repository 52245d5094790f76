#pragma once
// The store-from-text step of ConfigMain, for the generated files that
// instantiate it; one instantiation per table, so callers do not repeat it.

#include <memory>
#include <string_view>
#include <utility>

#include "config/config_main.h"

namespace config_detail {
// Rows are made through their field table, so a row's code is not compiled
// again here.
template <class Row>
void* ConfigMainAppendRow(void* context) {
  CommonLang::Ref<Row> row;
  void* made = ConfigTypeOf<Row>().makeInto(&row);
  static_cast<CommonLang::List<CommonLang::Ref<Row>>*>(context)->Add(std::move(row));
  return made;
}
}  // namespace config_detail

template <class Row>
ConfigBindResult ConfigMain::StoreText(std::string_view text) {
  const ConfigTypeInfo& type = ConfigTypeOf<Row>();
  auto list = std::make_shared<CommonLang::List<CommonLang::Ref<Row>>>();
  ConfigBindResult result =
      BindConfigRows(type.name, type, text, list.get(), &config_detail::ConfigMainAppendRow<Row>);
  if (!result.ok) return result;
  Store(result.isNull ? ConfigTableList<Row>() : std::move(list));
  return result;
}
