/*
 * Announces a flag's changes by two routes: tag changes and camera requests are queued on the zone
 * as events, while enable changes call their handlers at once, inside the assignment.
 */
#include "zone/instance/instance_flag.h"

#include "zone/editor/scene_object_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/client_events.h"
#include "zone/messages/zone_events.h"

namespace CommonAI::Zone::Instance {

InstanceFlag::InstanceFlag(InstanceZone& zone, const ZoneEditor::SceneObjectData& data)
    : mPos(data.X, data.Y),
      mName(data.Name),
      mAlias(data.Alias),
      mTag(data.Tag),
      mParent(&zone) {}

void InstanceFlag::Tag(const CommonLang::Str& value) {
  if (value == mTag) return;
  mTag = value;
  mParent->queueEvent(CommonLang::New<FlagTagChangedEvent>(mName, mTag));
}

void InstanceFlag::Enable(bool value) {
  // A new flag has mEnable true but mEnableTriggerd false, so the first Enable(true) passes this
  // test and a second one stops here.
  if (mEnableTriggerd && value == mEnable) return;
  // Both fields are set before the handlers run, so a handler that assigns the same value again
  // returns at once instead of recursing.
  mEnable = value;
  mEnableTriggerd = true;
  if (value)
    mOnFlagEnabled.Invoke(*this);
  else
    mOnFlagDisabled.Invoke(*this);
}

void InstanceFlag::onAdded() { mOnInit.Invoke(*this); }

void InstanceFlag::clearEvents() {
  mOnInit.Clear();
  mOnFlagEnabled.Clear();
  mOnFlagDisabled.Clear();
}

void InstanceFlag::look_at_target(const CommonLang::Str& target) {
  mParent->queueEvent(CommonLang::New<LookAtEvent>(target, 0.0f, 0.0f));
}

void InstanceFlag::Disposing() {
  GameEntity::Disposing();
  clearEvents();
}

}  // namespace CommonAI::Zone::Instance
