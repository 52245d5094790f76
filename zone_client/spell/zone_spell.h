#pragma once

// ZoneSpell: the client mirror of one zone spell (projectile, beam, area).
// It keeps the position the zone reported and a displayed position, and
// advances height, size, length and key frames locally.
//
// Threading: the thread that steps the layer.

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "zone/data/spell_template.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_object.h"

namespace CommonAIClient {

class ZoneSpell : public ZoneObject {
 public:
  // The mirror of `syn` built on a clone of its template; `add` may be null.
  static CommonLang::Ref<ZoneSpell> Create(const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& info,
                                           const CommonLang::Ref<CommonAI::Zone::SyncSpellInfo>& syn,
                                           ZoneLayer& layer,
                                           const CommonLang::Ref<CommonAI::Zone::AddSpellEvent>& add);
  ~ZoneSpell() override;

  const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& Info() const noexcept { return mInfo; }
  // Set by the layer before the mirror is added; any may be none.
  CommonLang::Ref<ZoneObject> Sender() const noexcept { return mSender.lock(); }
  void Sender(const CommonLang::Ref<ZoneObject>& value) noexcept { mSender = value; }
  CommonLang::Ref<ZoneUnit> Launcher() const noexcept { return mLauncher.lock(); }
  void Launcher(const CommonLang::Ref<ZoneUnit>& value) noexcept { mLauncher = value; }
  CommonLang::Ref<ZoneUnit> Target() const noexcept { return mTarget.lock(); }
  void Target(const CommonLang::Ref<ZoneUnit>& value) noexcept { mTarget = value; }
  const CommonLang::TVector2& TargetPos() const noexcept { return mTargetPos; }
  void TargetPos(const CommonLang::TVector2& value) noexcept { mTargetPos = value; }
  float LaunchHeight() const noexcept { return mStartHeight; }
  // Sets the launch height and the displayed height.
  void LaunchHeight(float value);

 protected:
  ZoneSpell(const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& info,
            const CommonLang::Ref<CommonAI::Zone::SyncSpellInfo>& syn, ZoneLayer& layer,
            const CommonLang::Ref<CommonAI::Zone::AddSpellEvent>& add);

  CommonLang::Ref<CommonAI::Zone::SpellTemplate> mInfo;
  // Back links into the layer's store: an object the zone removed reads as
  // none.
  std::weak_ptr<ZoneObject> mSender;
  std::weak_ptr<ZoneUnit> mLauncher;
  std::weak_ptr<ZoneUnit> mTarget;
  CommonLang::TVector2 mTargetPos;
  float mStartHeight = 0.0f;
};

}  // namespace CommonAIClient
