#pragma once

// The unit bars', buff icons' and fly words' components and the buff icon
// template "Prefabs/Battle/BuffIconState"; also installs the host's
// fly-word font load.

#include <string_view>

namespace Platform::Engine {
class ComponentRegistry;
}

inline constexpr std::string_view kBuffIconStatePrefab = "Prefabs/Battle/BuffIconState";

void RegisterBarWordComponents(Platform::Engine::ComponentRegistry& registry);
