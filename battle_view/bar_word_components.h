#pragma once

// The unit bars', buff icons' and fly words' components and the buff icon
// template "Prefabs/Battle/BuffIconState"; also installs the host's
// fly-word font load.

#include <string_view>

namespace Platform::Engine {
class ComponentRegistry;
struct ObjectDescription;
}  // namespace Platform::Engine

inline constexpr std::string_view kBuffIconStatePrefab = "Prefabs/Battle/BuffIconState";

void RegisterBarWordComponents(Platform::Engine::ComponentRegistry& registry);

// The bar group's object ("PanelProgress" with UI_UnitHP_SP) and the parts
// it reads: "SliderHP" (a slider 100 wide, with "FillArea" and the front
// bar "Image"), "SliderSP", "SliderCD" (with "Background" and
// "Fill Area"), "RaceImg", the glow "SkillEnergyBar" and "PanelBuffIcon".
// For unit object templates.
Platform::Engine::ObjectDescription UnitHPSPDescription();
