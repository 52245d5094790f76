/*
 * Reads typed settings out of a JSON object, one overload for each C++ type. Each ReadParam looks
 * the key up, returns early when it is absent, checks the JSON kind and assigns `out` last, so a
 * refused value leaves `out` untouched. RequireKnownParams is a separate check that catches
 * misspelt keys, which the readers would pass over as absent.
 */
#include "platform/engine/described_params.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"

namespace Platform::Engine {

namespace {

// The pointer leads into `params` and is good only while that object lives unchanged. A key
// present with a JSON null is found, so the readers refuse it instead of treating it as absent.
const nlohmann::json* ParamFind(const nlohmann::json& params, std::string_view key) {
  const auto found = params.find(key);
  return found == params.end() ? nullptr : &*found;
}

[[noreturn]] void ParamRefuse(std::string_view key, std::string_view expected) {
  throw CommonLang::FormatException("'" + std::string(key) + "': expected " +
                                    std::string(expected));
}

}  // namespace

void RequireKnownParams(const nlohmann::json& params,
                        std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : params.items())
    if (std::find(known.begin(), known.end(), key) == known.end())
      throw CommonLang::FormatException("unknown key '" + key + "'");
}

void ReadParam(const nlohmann::json& params, std::string_view key, float& out) {
  const nlohmann::json* value = ParamFind(params, key);
  if (value == nullptr) return;
  if (!value->is_number()) ParamRefuse(key, "a number");
  const double number = value->get<double>();
  // Checked while still a double, since casting a value outside float's range is undefined: 1e39
  // is refused here.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
    ParamRefuse(key, "a number in float range");
  out = static_cast<float>(number);
}

void ReadParam(const nlohmann::json& params, std::string_view key, int32_t& out) {
  const nlohmann::json* value = ParamFind(params, key);
  if (value == nullptr) return;
  // Judges the JSON kind, not the value: 3 passes, 3.0 is a float and is refused.
  if (!value->is_number_integer()) ParamRefuse(key, "an integer");
  const auto number = value->get<int64_t>();
  // Compared in 64 bits before narrowing, so 3000000000 is refused instead of wrapping to a
  // negative number.
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    ParamRefuse(key, "a 32-bit integer");
  out = static_cast<int32_t>(number);
}

void ReadParam(const nlohmann::json& params, std::string_view key, bool& out) {
  const nlohmann::json* value = ParamFind(params, key);
  if (value == nullptr) return;
  // The numbers 0 and 1 are refused too; nothing is converted.
  if (!value->is_boolean()) ParamRefuse(key, "true or false");
  out = value->get<bool>();
}

void ReadParam(const nlohmann::json& params, std::string_view key, std::string& out) {
  const nlohmann::json* value = ParamFind(params, key);
  if (value == nullptr) return;
  if (!value->is_string()) ParamRefuse(key, "a string");
  out = value->get<std::string>();
}

}  // namespace Platform::Engine
