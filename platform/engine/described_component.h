#pragma once

// IDescribedComponent: a component that takes settings from a scene
// description (scene_description.h), apart so components need only the
// JSON forward declarations.

#include <nlohmann/json_fwd.hpp>

namespace Platform::Engine {

// Implemented by components that take settings from a description.
class IDescribedComponent {
 public:
  // Applies `params`, the component's "params" object ({} when absent).
  // Called once, after Awake and before OnEnable (see scene_description.h).
  // Throws to refuse them; the message becomes the error's text at
  // "<component>.params".
  virtual void ApplyParams(const nlohmann::json& params) = 0;

 protected:
  ~IDescribedComponent() = default;
};

}  // namespace Platform::Engine
