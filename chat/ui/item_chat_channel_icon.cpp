/*
 * Looks up the cell's type nodes and friend images by path and keeps them as handles, at creation
 * or, when the children come later, at the start call.
 */
#include "chat/ui/item_chat_channel_icon.h"

#include "chat/ui/chat_items_support.h"
#include "im/core/im_channel_entity.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void Item_ChatChannelIcon::OnCreate() {
  UIBase::OnCreate();
  FindParts();
}

void Item_ChatChannelIcon::Start() { FindParts(); }

void Item_ChatChannelIcon::FindParts() {
  // Without children the flag stays false, so Start can try again after OnCreate. Once the search
  // has run it is not repeated, even if some path found nothing.
  if (mPartsFound || GetTransform().ChildCount() == 0) return;
  using Platform::Engine::HandleOf;
  using Platform::Engine::Transform;
  const Transform& root = GetTransform();
  const auto at = [&root](const char* path) { return HandleOf(ChatItemsSupport::FindPath(root, path)); };
  KVK = at("KVK");
  World = at("World");
  Union = at("Union");
  Group = at("Group");
  Friend = at("Friend");
  FriendHeadIconImg = ChatItemsSupport::FindAt<Platform::Engine::Image>(root, "Friend/HeadIcon/Container/IconImg");
  FriendHeadFrameImg = ChatItemsSupport::FindAt<Platform::Engine::Image>(root, "Friend/HeadIcon/FrameImg");
  mPartsFound = true;
}

void Item_ChatChannelIcon::RefreshItem(int32_t /*type*/, const CommonLang::Ref<IMChannelEntity>& /*entity*/) {}
