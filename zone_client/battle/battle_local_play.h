#pragma once

// BattleLocalPlay: the local driver that owns its zone. Building it (or
// Set) asks the installed factory for the scene's zone and queues the
// ClientEnterScene that the zone delivers at the end of its first tick, so
// the layer loads the scene inside the first step.
//
// A pooled driver is disposed (its zone released) and Set again for the
// next battle; Set makes the driver live again, so that its next Dispose
// releases the new zone.

#include <cstdint>

#include "zone_client/battle/battle_local.h"

namespace CommonAIClient {

class BattleLocalPlay : public BattleLocal {
 public:
  BattleLocalPlay(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                  const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& scene, bool useLayer,
                  int32_t randomSeed);

  CommonAI::Zone::ZoneEditor::EditorScene* Zone() const override { return mZone.get(); }

  // Builds a new zone for `scene` on `data_root`, which becomes DataRoot
  // (the zone keeps no hold on its templates). The previous zone is
  // replaced without being disposed; the layer, the counters and the
  // cached sender stay; `useLayer` is ignored.
  virtual void Set(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                   const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& scene, bool useLayer,
                   int32_t randomSeed);

  // Nothing when the zone's scene has the template id of `scene`;
  // otherwise disposes the old zone and builds one on DataRoot's templates.
  // `useLayer` is ignored.
  void SetSceneData(const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& scene, bool useLayer,
                    int32_t randomSeed);

 protected:
  // The base disposal, then the zone is disposed and forgotten.
  void Disposing() override;

  CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorScene> mZone;

 private:
  void BuildZone(const CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>& scene, int32_t randomSeed);
};

}  // namespace CommonAIClient
