#pragma once

// ZoneObject: the mirror of one live zone object (unit, spell, item). It
// never simulates; it applies the events addressed to it and keeps a
// position, a direction and a node in the layer's space grid.
//
// Threading: the thread that steps the layer.

#include <cstdint>
#include <functional>

#include "base/lang/str.h"
#include "base/math/i_vector2.h"
#include "zone/instance/handler_list.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/zone_events.h"
#include "zone/space/space_division.h"
#include "zone_client/layer/zone_layer_object.h"

namespace CommonAIClient {

class ZoneObject : public ZoneLayerObject, public CommonLang::IPositionObject {
 public:
  using DoEventHandler = std::function<void(ZoneObject& object, const CommonAI::Zone::ObjectEvent& e)>;
  using SyncPosHandler = std::function<void()>;
  using DoEventList = CommonAI::Zone::Instance::HandlerList<DoEventHandler>;
  using SyncPosList = CommonAI::Zone::Instance::HandlerList<SyncPosHandler>;

  ~ZoneObject() override = default;

  float X() const override { return ZoneLayerObject::X(); }
  float Y() const override { return ZoneLayerObject::Y(); }
  float Direction() const override { return mDirection; }
  virtual void Direction(float value) { mDirection = value; }
  float RadiusSize() const override = 0;
  virtual CommonLang::Str Name() const = 0;
  virtual CommonLang::Str DisplayName() const = 0;
  virtual bool TouchObj() const { return false; }
  virtual bool TouchMap() const { return false; }

  // Called once the layer has stored the object.
  virtual void OnAdded() {}
  // Applies one event addressed to this object; null is ignored.
  virtual void DoEvent(const CommonLang::Ref<CommonAI::Zone::ObjectEvent>& e) = 0;
  // The client logic of a frame, before its messages.
  virtual void UpdateAI() {}
  // The frame's update, after its messages.
  virtual void Update() = 0;
  // A position entry: position, direction and (when the layer receives
  // heights) Z.
  virtual void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitPos& pos);
  // A state entry: nothing for objects without states.
  virtual void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitState& state);

  // The position-change check after the frame's updates: re-files a moved
  // object in the layer's space grid and answers whether it moved.
  bool UpdatePos();

  uint32_t ObjectID() const noexcept { return ObjID; }
  bool IsEnable() const noexcept { return mIsEnable; }
  void IsEnable(bool value) noexcept { mIsEnable = value; }
  bool IsPause() const noexcept { return mIsPause; }
  void IsPause(bool value) noexcept { mIsPause = value; }

  CommonAI::Zone::Helper::SpaceDivision::ObjectCellNode& CurrentCellNode() noexcept { return mCurrentCellNode; }

  // Raised by the layer after DoEvent, for every event addressed here.
  DoEventList::Token AddOnDoEvent(DoEventHandler h) { return mOnDoEvent.Add(std::move(h)); }
  bool RemoveOnDoEvent(DoEventList::Token t) { return mOnDoEvent.Remove(t); }
  void InvokeOnDoEvent(const CommonAI::Zone::ObjectEvent& e) { mOnDoEvent.Invoke(*this, e); }
  // Raised by a mirror when its shown position was set from a position entry.
  SyncPosList::Token AddOnSyncPos(SyncPosHandler h) { return mOnSyncPos.Add(std::move(h)); }
  bool RemoveOnSyncPos(SyncPosList::Token t) { return mOnSyncPos.Remove(t); }

 protected:
  ZoneObject(uint32_t objID, ZoneLayer& layer);

  // The layer object's clean-up, OnDoEvent dropped, disabled.
  void Disposing() override;
  void InvokeOnSyncPos() { mOnSyncPos.Invoke(); }

  const uint32_t ObjID;
  float mDirection = 0.0f;

 private:
  bool mIsEnable = true;
  bool mIsPause = false;
  CommonLang::TVector2 mLastPos;
  CommonAI::Zone::Helper::SpaceDivision::ObjectCellNode mCurrentCellNode;
  DoEventList mOnDoEvent;
  SyncPosList mOnSyncPos;
};

}  // namespace CommonAIClient
