/*
 * Turns the "areaInfoList" array of a component description into layout records and makes the
 * component known to the registry. ApplyParams checks each record and reads it through
 * StageMapRead3 and StageMapRead2, which hand pointers to the parts of a vector to
 * StageMapReadFloats. A wrong shape throws, and the component's own list changes only after the
 * whole array has been read.
 */
#include "ui/models/stage_map_helper.h"

#include <string>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/described_params.h"

namespace {

// Reads `count` numbers of `record[key]` into `out`; absent keeps `out`.
void StageMapReadFloats(const nlohmann::json& record, const char* key, float* const* out, size_t count) {
  const auto it = record.find(key);
  if (it == record.end()) return;
  // An explicit null is not an array, so it throws here, while an absent key has already returned
  // above.
  if (!it->is_array() || it->size() != count)
    throw CommonLang::FormatException(std::string("areaInfoList.") + key + ": expected " + std::to_string(count) +
                                      " numbers");
  // Parts are written as they pass the check, so a bad third number leaves the first two set. That
  // does no harm to the component, since the caller's record is a local that the exception
  // discards.
  for (size_t i = 0; i < count; ++i) {
    if (!(*it)[i].is_number())
      throw CommonLang::FormatException(std::string("areaInfoList.") + key + ": expected numbers");
    *out[i] = (*it)[i].get<float>();
  }
}

void StageMapRead3(const nlohmann::json& record, const char* key, Platform::Engine::Vector3& v) {
  float* const parts[] = {&v.x, &v.y, &v.z};
  StageMapReadFloats(record, key, parts, 3);
}

void StageMapRead2(const nlohmann::json& record, const char* key, Platform::Engine::Vector2& v) {
  float* const parts[] = {&v.x, &v.y};
  StageMapReadFloats(record, key, parts, 2);
}

}  // namespace

void StageMapHelper::ApplyParams(const nlohmann::json& params) {
  Platform::Engine::RequireKnownParams(params, {"areaInfoList"});
  const auto list = params.find("areaInfoList");
  // Without the key the list the component already holds stays; an empty array replaces it with an
  // empty list.
  if (list == params.end()) return;
  if (!list->is_array()) throw CommonLang::FormatException("areaInfoList: expected an array");
  // Records gather in a local list, so a throw at the third record leaves areaInfoList as it was.
  std::vector<StageAreaInfoForMap> records;
  for (const nlohmann::json& record : *list) {
    if (!record.is_object()) throw CommonLang::FormatException("areaInfoList: expected objects");
    Platform::Engine::RequireKnownParams(record, {"pos", "size", "scale", "fogScale", "fogOffset"});
    StageAreaInfoForMap info;
    StageMapRead3(record, "pos", info.pos);
    StageMapRead2(record, "size", info.size);
    StageMapRead3(record, "scale", info.scale);
    StageMapRead2(record, "fogScale", info.fogScale);
    StageMapRead3(record, "fogOffset", info.fogOffset);
    records.push_back(info);
  }
  areaInfoList = std::move(records);
}

void StageMapHelper::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The lookup turns a repeated call with the same registry into a no-op.
  if (registry.Of(typeid(StageMapHelper)) == nullptr)
    registry.Register<StageMapHelper, Platform::Engine::Behaviour>("StageMapHelper", "StageMapHelper");
}
