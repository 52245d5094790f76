/*
 * Turns a JSON text into frames of touches and feeds them one frame at a time to the engine's
 * Input. Parse checks the outer object itself and leaves each touch to the helpers, which throw a
 * fault at the first thing they refuse. It catches that fault and returns it as one line of text,
 * so a caller gets a whole script or none. Each frame is built against the one before it, which is
 * where a touch's movement comes from.
 */
#include "map_view/touch_script.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "base/files/json_reader.h"

namespace {

using Json = nlohmann::json;
using Platform::Engine::TouchPhase;

// Carries a message from the helpers to the catch in Parse and is not meant to leave this file.
struct TouchScriptFault {
  std::string text;
};

// Names match exactly, so "Began" is unknown.
std::optional<TouchPhase> TouchScriptPhase(const std::string& name) {
  if (name == "began") return TouchPhase::Began;
  if (name == "moved") return TouchPhase::Moved;
  if (name == "stationary") return TouchPhase::Stationary;
  if (name == "ended") return TouchPhase::Ended;
  if (name == "canceled") return TouchPhase::Canceled;
  return std::nullopt;
}

// Both numbers count from 0, as FrameAt and Apply do.
std::string TouchScriptWhere(size_t frame, size_t touch) {
  return "frame " + std::to_string(frame) + ", touch " + std::to_string(touch);
}

float TouchScriptCoordinate(const Json& touch, const char* member, const std::string& where) {
  const auto it = touch.find(member);
  if (it == touch.end())
    throw TouchScriptFault{where + ": member \"" + member + "\" is missing"};
  // The type is tested first because reading a string as a double would throw the JSON library's
  // own exception, which Parse does not catch.
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    throw TouchScriptFault{where + ": member \"" + member + "\" must be a finite number"};
  const double value = it->get<double>();
  // The limit is applied before narrowing to float, which also keeps the difference of two
  // positions finite.
  if (std::fabs(value) > 1e9)
    throw TouchScriptFault{where + ": member \"" + member + "\" is out of range"};
  return static_cast<float>(value);
}

Platform::Engine::Touch TouchScriptTouch(const Json& touch, const std::string& where) {
  if (!touch.is_object()) throw TouchScriptFault{where + ": must be an object"};
  // Unknown members are looked for before missing ones, so a misspelt "phse" is reported by that
  // name and not as a missing "phase".
  for (const auto& [key, value] : touch.items())
    if (key != "id" && key != "phase" && key != "x" && key != "y")
      throw TouchScriptFault{where + ": member \"" + key + "\" is not known"};
  Platform::Engine::Touch out;
  const auto id = touch.find("id");
  if (id == touch.end()) throw TouchScriptFault{where + ": member \"id\" is missing"};
  // A number written as 1.0 is refused too, since the library holds it as floating point.
  if (!id->is_number_integer() || id->get<int64_t>() < INT32_MIN || id->get<int64_t>() > INT32_MAX)
    throw TouchScriptFault{where + ": member \"id\" must be a 32-bit integer"};
  out.fingerId = static_cast<int32_t>(id->get<int64_t>());
  const auto phase = touch.find("phase");
  if (phase == touch.end()) throw TouchScriptFault{where + ": member \"phase\" is missing"};
  // A phase that is not a string becomes nullopt like an unknown name, so both get the same
  // message.
  const std::optional<TouchPhase> parsed =
      phase->is_string() ? TouchScriptPhase(phase->get<std::string>()) : std::nullopt;
  if (!parsed)
    throw TouchScriptFault{where +
                           ": member \"phase\" must be began, moved, stationary, ended or canceled"};
  out.phase = *parsed;
  // The braces evaluate from left to right, so when both coordinates are bad the fault names x.
  out.position = {TouchScriptCoordinate(touch, "x", where), TouchScriptCoordinate(touch, "y", where)};
  return out;
}

}  // namespace

std::optional<TouchScript> TouchScript::Parse(std::string_view text, std::string* error) {
  CommonLang::JsonReader::Fault fault;
  const Json root = CommonLang::JsonReader::TryParse(text, &fault);
  // The caller may pass null for `error` and still learn of the failure from the empty result.
  const auto fail = [error](std::string line) -> std::optional<TouchScript> {
    if (error != nullptr) *error = std::move(line);
    return std::nullopt;
  };
  // Checked before the general case, so that nesting beyond the limit is reported with its own
  // cause.
  if (fault.tooDeep) return fail("touch script: " + fault.cause);
  if (root.is_discarded()) return fail("touch script: not valid JSON");
  if (!root.is_object()) return fail("touch script: must be an object with \"frames\"");
  const auto frames = root.find("frames");
  if (frames == root.end()) return fail("touch script: member \"frames\" is missing");
  if (!frames->is_array()) return fail("touch script: member \"frames\" must be a list");
  TouchScript script;
  try {
    const Frame none;
    for (size_t f = 0; f < frames->size(); ++f) {
      const Json& frame = (*frames)[f];
      if (!frame.is_array())
        throw TouchScriptFault{"frame " + std::to_string(f) + ": must be a list of touches"};
      // This reference points into script.frames, so it must not be used after the push_back
      // below, which may move the frames.
      const Frame& last = f == 0 ? none : script.frames.back();
      Frame touches;
      std::set<int32_t> ids;
      for (size_t t = 0; t < frame.size(); ++t) {
        const std::string where = TouchScriptWhere(f, t);
        Platform::Engine::Touch touch = TouchScriptTouch(frame[t], where);
        if (!ids.insert(touch.fingerId).second)
          throw TouchScriptFault{where + ": member \"id\" repeats finger " +
                                 std::to_string(touch.fingerId) + " of this frame"};
        // A finger at (100, 200) in the last frame and (103, 198) now has moved (3, -2). Only the
        // frame directly before counts, so a finger missing there starts without movement.
        for (const Platform::Engine::Touch& before : last)
          if (before.fingerId == touch.fingerId)
            touch.deltaPosition = {touch.position.x - before.position.x,
                                   touch.position.y - before.position.y};
        touches.push_back(touch);
      }
      script.frames.push_back(std::move(touches));
    }
  } catch (const TouchScriptFault& fault) {
    return fail("touch script: " + fault.text);
  }
  return script;
}

// Touch support stays on after the call; nothing here turns it off again.
void TouchScript::Apply(size_t index) const {
  Platform::Engine::Input::SetTouchSupported(true);
  Platform::Engine::Input::SetTouches(frames.at(index));
}
