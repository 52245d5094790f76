/*
 * Draws a string as a centred row of sprites, one per character for Show. ShowSpriteNum takes
 * sprites from the shared resources and Show takes names from MapSpriteLookup; both end in
 * ShowRow, which fills the caller's renderer list. That list only grows: spare renderers are
 * disabled and reused by a later, longer row.
 */
#include "ui/widgets/num_to_pic_tools.h"

#include <utility>

#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_used_res_comp.h"

// Shared by all instances. While it is empty, Show uses the composed name itself.
NumToPicTools::SpriteLookup NumToPicTools::MapSpriteLookup;

void NumToPicTools::ShowName(const std::string& name) {
  ShowSpriteNum(showNums, name, numParent.Get());
}

void NumToPicTools::ShowSpriteNum(RendererList& showRenders, const std::string& showStr,
                                  Platform::Engine::Transform* parent) {
  std::vector<std::string> names;
  GameUsedResComp* shared = GameUsedResComp::Current();
  const auto sprites = shared != nullptr ? shared->GetNumsSprite("White", showStr) : std::nullopt;
  // The names stay empty on this path, so ShowRow hides whatever the row showed before.
  if (!sprites) {
    Platform::Engine::EngineLog::Error("NumToPicTools: no number sprites \"White\"");
  } else {
    for (const auto& sprite : *sprites) names.push_back(sprite != nullptr ? sprite->GetName() : std::string());
  }
  ShowRow(showRenders, names, parent);
}

void NumToPicTools::Show(RendererList& showRender, const std::string& showNum,
                         Platform::Engine::Transform* parent) {
  std::vector<std::string> names;
  for (const char c : showNum) {
    const std::string name = std::string("StageNum_") + c;
    const std::optional<std::string> found = MapSpriteLookup ? MapSpriteLookup("MapObject_Atlas", name) : name;
    // "12" asks for StageNum_1 and StageNum_2. A name not found becomes an empty string and keeps
    // its slot, so the other digits do not shift.
    names.push_back(found.value_or(std::string()));
  }
  ShowRow(showRender, names, parent);
}

void NumToPicTools::ShowRow(RendererList& renders, const std::vector<std::string>& sprites,
                            Platform::Engine::Transform* parent) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  while (renders.size() < sprites.size() && numPrefab && runtime != nullptr) {
    const auto copy = runtime->Instantiate(*numPrefab, parent);
    // A failed copy ends the growth; the characters beyond the existing renderers are then not
    // drawn.
    if (!copy) break;
    copy->SetActive(true);
    auto renderer = copy->GetComponent<Platform::Engine::SpriteRenderer>();
    if (renderer) renderer->SetEnabled(false);
    // Pushed even when the copy has no SpriteRenderer: the list must grow for the loop to end, and
    // the empty slot is skipped below.
    renders.push_back(std::move(renderer));
  }
  const size_t n = sprites.size();
  numLength = static_cast<int32_t>(n);
  for (size_t i = 0; i < renders.size(); ++i) {
    Platform::Engine::SpriteRenderer* renderer = renders[i].Get();
    if (renderer == nullptr) continue;
    if (i >= n) {
      renderer->SetEnabled(false);
      continue;
    }
    renderer->SetSprite(sprites[i]);
    // Centres the row on the parent: with numStrWeight 10, three sprites sit at -10, 0 and 10, and
    // two at -5 and 5.
    const float x = (static_cast<float>(i) + 0.5f - static_cast<float>(n) / 2) * numStrWeight;
    renderer->GetTransform().SetLocalPosition({x, 0, 0});
    renderer->SetEnabled(true);
  }
}

// Enabling stops at numLength, the length of the last row drawn, so after "1234" and then "56" the
// two spare renderers stay hidden.
void NumToPicTools::RenderEnable(bool enable) {
  for (size_t i = 0; i < showNums.size(); ++i) {
    if (Platform::Engine::SpriteRenderer* renderer = showNums[i].Get())
      renderer->SetEnabled(enable && static_cast<int32_t>(i) < numLength);
  }
}
