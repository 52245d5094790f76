#pragma once

// Item_ChatChannelIcon: the channel-type icon cell; it only finds its
// parts, and its refresh shows nothing.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/object.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"

class IMChannelEntity;
namespace Platform::Engine {
class Image;
class Transform;
}  // namespace Platform::Engine

class Item_ChatChannelIcon : public UIBase {
 public:
  template <class T>
  using H = Platform::Engine::Handle<T>;

  H<Platform::Engine::Transform> KVK;
  H<Platform::Engine::Transform> World;
  H<Platform::Engine::Transform> Union;
  H<Platform::Engine::Transform> Group;
  H<Platform::Engine::Transform> Friend;
  H<Platform::Engine::Image> FriendHeadIconImg;
  H<Platform::Engine::Image> FriendHeadFrameImg;

  CommonLang::Ref<IMChannelEntity> channelEntity;
  // ChannelDataTypeEnum: System 0, Country 1, Union 2, Friend 3, Group 4.
  int32_t channelType = 0;

  // Does nothing.
  void RefreshItem(int32_t type, const CommonLang::Ref<IMChannelEntity>& entity);

 protected:
  void OnCreate() override;
  void Start() override;

 private:
  void FindParts();
  bool mPartsFound = false;
};
