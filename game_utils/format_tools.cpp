#include "game_utils/format_tools.h"

#include <vector>

#include "base/lang/composite_format.h"

std::string FormatTools::FormatStringMore(std::string_view format,
                                          std::span<const CommonLang::Dyn> values) {
  std::vector<CommonLang::FormatArg> args(values.begin(), values.end());
  return CommonLang::Format(format, args);
}
