#pragma once

// SpellEffectLineAnimation: the line kind of effect animation, a line
// between two render units (a link effect). A Straight link follows both
// units every frame; a FromTo link first draws its far end from the start
// point to the link target over LinkFromUseFrameCount frames, shows the
// link-target effect when it arrives, and follows both units from then on.
// The travelling end moves in depth too, evenly, so it arrives exactly.
// A link whose record names no bone ends at the link unit's position.
//
// Threading: main thread only.

#include <array>
#include <cstdint>

#include "base/lang/object.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/placement.h"

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class LineRenderer;
}
class BaseRenderUnit;

class SpellEffectLineAnimation : public SpellEffectAnimation {
 public:
  using LaunchEffectRef = CommonLang::Ref<CommonAI::Zone::LaunchEffect>;
  using UnitRef = Platform::Engine::Handle<BaseRenderUnit>;

  SpellEffectLineAnimation(std::string fileName, BaseBattleObject* battleObject, EffectComp effectComp);

  EffectAnimationTypeEnum Type() const override;
  // lineRenderer = the renderer when it is a line; two points at zero.
  void SetRenderer(const RendererRef& renderer) override;
  void Update() override;

  // Stores the record, lets the view set the line's width; sets IsValid.
  void SetLinkEffect(const LaunchEffectRef& launchEffect);
  // Starts the link by the record's LinkEffectType.
  void SetLinkTarget(BaseRenderUnit* targetUnit, BaseRenderUnit* linkUnit);
  // The start point on the target unit (the view's rule).
  Platform::Engine::Vector3 GetTargetUnitPos() const;
  // The far end: the link unit's bone BindPartName at the link unit's
  // depth; the link unit's position without a bone name; the target
  // unit's position once the link unit is gone.
  Platform::Engine::Vector3 GetLinkTargetPos() const;
  // Shows the record's TargetEffect on the target unit / LinkTargetEffect
  // on the link unit, when it has a name.
  void LaunchTargetEffect();
  void LaunchLinkTargetEffect();

  // Start, end.
  std::array<Platform::Engine::Vector3, 2> Pos{};
  Platform::Engine::Handle<Platform::Engine::LineRenderer> lineRenderer;
  UnitRef targetUnit;
  UnitRef linkUnit;
  // Per frame, while a FromTo end travels.
  Platform::Engine::Vector3 linkMoveSpeed{0, 0, 0};
  int32_t remainMoveFrames = 0;
  LaunchEffectRef launchEffect;

 private:
  // Writes Pos into the line.
  void UpdateLine();
  void ShowOn(const LaunchEffectRef& effect, BaseRenderUnit* unit);

  // Where a travelling FromTo end arrives.
  Platform::Engine::Vector3 mLinkEnd{0, 0, 0};
};
