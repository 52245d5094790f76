#pragma once

// InstanceFlag: an object that the scene editor places in a zone and that
// is not a unit: a region, an area, a way point or a decoration. It has a
// unique name in its scene, never moves, can be enabled and disabled by
// scene scripts and carries a tag that scripts can change.
//
// A flag starts enabled whatever its record says; the first assignment of
// Enable always raises its event, even when it repeats true, so that
// the enabled state a script sets first is always acted on.
//
// Threading: none; a flag belongs to the thread that steps its zone.
// Ownership: the zone outlives its flags (a raw back link).

#include <functional>

#include "base/lang/str.h"
#include "base/math/i_vector2.h"
#include "base/math/random.h"
#include "base/math/t_vector2.h"
#include "zone/instance/game_entity.h"
#include "zone/instance/handler_list.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::ZoneEditor {
class SceneObjectData;
}

namespace CommonAI::Zone::Instance {

class InstanceFlag : public GameEntity, public CommonLang::IPositionObject {
 public:
  using FlagHandler = std::function<void(InstanceFlag& flag)>;
  using Token = HandlerList<FlagHandler>::Token;

  ~InstanceFlag() override = default;

  InstanceZone& Parent() const noexcept { return *mParent; }
  const CommonLang::TVector2& Pos() const noexcept { return mPos; }
  float X() const override { return mPos.x; }
  float Y() const override { return mPos.y; }
  const CommonLang::Str& Name() const noexcept { return mName; }
  const CommonLang::Str& Alias() const noexcept { return mAlias; }

  const CommonLang::Str& Tag() const noexcept { return mTag; }
  // A different text is stored and reported to the zone's clients.
  void Tag(const CommonLang::Str& value);

  bool Enable() const noexcept { return mEnable; }
  // Stores the value and raises OnFlagEnabled or OnFlagDisabled, unless it
  // was assigned before and is unchanged.
  void Enable(bool value);
  // Whether Enable has ever been assigned.
  bool EnableTriggerd() const noexcept { return mEnableTriggerd; }

  // The flag is placed in its zone: raises OnInit.
  virtual void onAdded();
  // Both do nothing here.
  virtual void OnStart() {}
  virtual void update() {}
  // A point of the flag drawn from `random`.
  virtual CommonLang::TVector2 getRandomPos(CommonLang::Random& random) = 0;
  // Drops every handler.
  virtual void clearEvents();

  Token AddOnInit(FlagHandler h) { return mOnInit.Add(std::move(h)); }
  void RemoveOnInit(Token t) { mOnInit.Remove(t); }
  Token AddOnFlagEnabled(FlagHandler h) { return mOnFlagEnabled.Add(std::move(h)); }
  void RemoveOnFlagEnabled(Token t) { mOnFlagEnabled.Remove(t); }
  Token AddOnFlagDisabled(FlagHandler h) { return mOnFlagDisabled.Add(std::move(h)); }
  void RemoveOnFlagDisabled(Token t) { mOnFlagDisabled.Remove(t); }

  // Script side: the assigned value comes back.
  bool get_enable() const noexcept { return mEnable; }
  bool set_enable(bool value) {
    Enable(value);
    return value;
  }
  // Points the clients' camera at `target`.
  void look_at_target(const CommonLang::Str& target);

 protected:
  InstanceFlag(InstanceZone& zone, const ZoneEditor::SceneObjectData& data);
  void Disposing() override;

 private:
  CommonLang::TVector2 mPos;
  CommonLang::Str mName;
  CommonLang::Str mAlias;
  CommonLang::Str mTag;
  bool mEnable = true;
  bool mEnableTriggerd = false;
  InstanceZone* mParent;
  HandlerList<FlagHandler> mOnInit;
  HandlerList<FlagHandler> mOnFlagEnabled;
  HandlerList<FlagHandler> mOnFlagDisabled;
};

}  // namespace CommonAI::Zone::Instance
