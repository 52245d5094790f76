/*
 * Turns a JSON list into new materials, checking each entry before building from it, so a
 * malformed one throws and no partial list reaches the caller.
 */
#include "platform/engine/render/material_params.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"

namespace Platform::Engine {

MaterialList MaterialsFromParams(const nlohmann::json& list) {
  if (!list.is_array()) throw CommonLang::FormatException("materials: expected a list");
  MaterialList materials;
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    // Carries the index into the error text, for example "materials[2].texture: expected ...".
    const std::string where = "materials[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      throw CommonLang::FormatException(where + ": expected {\"name\": ...}");
    // With no shader and no queue set, such a material reports the default render queue.
    auto material = std::make_shared<Material>(nullptr, entry["name"].get<std::string>());
    if (entry.contains("texture")) {
      const nlohmann::json& t = entry["texture"];
      // The unsigned check turns away negative and fractional sizes; a list of any length but
      // three fails as well.
      if (!t.is_array() || t.size() != 3 || !t[0].is_string() || !t[1].is_number_unsigned() ||
          !t[2].is_number_unsigned())
        throw CommonLang::FormatException(where + ".texture: expected [name, width, height]");
      material->SetMainTexture(std::make_shared<Assets::Texture>(
          t[0].get<std::string>(), t[1].get<uint32_t>(), t[2].get<uint32_t>()));
    }
    materials.push_back(std::move(material));
  }
  return materials;
}

}  // namespace Platform::Engine
