/*
 * Turns one JSON object of a template into an EditAnimationStep and works out how long a step
 * lasts. FromJson checks the keys first, then reads each field over its default, so a key that is
 * absent leaves the default in place. A malformed type or changeValue throws before any step is
 * returned.
 */
#include "ui/animation/edit_animation_step.h"

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "base/math/random.h"
#include "platform/engine/described_params.h"

namespace {

// The position of a name is its EditAnimationType value, so the order must follow the enum:
// "Cycle" at index 4 becomes Cycle.
constexpr std::array<std::string_view, 6> kEditStepTypeNames = {"Wait", "Rotation", "Move",
                                                               "Scale", "Cycle", "Alpha"};

// Takes a whole number from 0 to 5 or an exact, case-sensitive name. 6, -1, 2.0 and "move" all
// fall through to the throw.
EditAnimationType EditStepTypeOf(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const int64_t n = value.get<int64_t>();
    if (n >= 0 && n < static_cast<int64_t>(kEditStepTypeNames.size())) return static_cast<EditAnimationType>(n);
  } else if (value.is_string()) {
    const std::string name = value.get<std::string>();
    for (size_t i = 0; i < kEditStepTypeNames.size(); ++i)
      if (kEditStepTypeNames[i] == name) return static_cast<EditAnimationType>(i);
  }
  throw CommonLang::FormatException("'Type' must be a step type, got " + value.dump());
}

}  // namespace

float EditAnimationStep::AniTime(CommonLang::Random& random) const {
  if (!IsRadomTime) return time;
  // With Time_Min 1, Time_Max 3 and a draw of 0.25 the step lasts 1 + 0.25 * 2 = 1.5 seconds.
  return static_cast<float>(Time_Min + random.NextDouble() * (static_cast<double>(Time_Max) - Time_Min));
}

EditAnimationStep EditAnimationStep::FromJson(const nlohmann::json& json) {
  using Platform::Engine::ReadParam;
  if (!json.is_object()) throw CommonLang::FormatException("a step must be an object");
  Platform::Engine::RequireKnownParams(json, {"Type", "IsRadomTime", "Time_Min", "Time_Max", "time", "changeValue",
                                              "changeLiner", "targetEase", "startValue", "endValue"});
  EditAnimationStep step;
  if (const auto type = json.find("Type"); type != json.end()) step.Type = EditStepTypeOf(*type);
  ReadParam(json, "IsRadomTime", step.IsRadomTime);
  ReadParam(json, "Time_Min", step.Time_Min);
  ReadParam(json, "Time_Max", step.Time_Max);
  ReadParam(json, "time", step.time);
  if (const auto change = json.find("changeValue"); change != json.end()) {
    if (!change->is_array() || change->size() != 3)
      throw CommonLang::FormatException("'changeValue' must be [x, y, z]");
    std::array<float, 3> v{};
    for (size_t i = 0; i < 3; ++i) {
      if (!(*change)[i].is_number()) throw CommonLang::FormatException("'changeValue' must hold numbers");
      v[i] = (*change)[i].get<float>();
    }
    step.changeValue = {v[0], v[1], v[2]};
  }
  ReadParam(json, "changeLiner", step.changeLiner);
  // Starts from the default ease, so an absent key passes that same number through EaseFromInt.
  int32_t ease = static_cast<int32_t>(step.targetEase);
  ReadParam(json, "targetEase", ease);
  step.targetEase = Platform::Engine::EaseFromInt(ease);
  ReadParam(json, "startValue", step.startValue);
  ReadParam(json, "endValue", step.endValue);
  return step;
}
