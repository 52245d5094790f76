#pragma once

// Materials written in described params: a list of {"name": ...,
// "texture": [name, width, height]} (texture optional). Each entry becomes
// a new material without shader, with a new texture as its main texture.

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/render/renderer.h"

namespace Platform::Engine {

// Throws CommonLang::FormatException naming the entry for a malformed one.
MaterialList MaterialsFromParams(const nlohmann::json& list);

}  // namespace Platform::Engine
