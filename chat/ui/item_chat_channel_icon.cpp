#include "chat/ui/item_chat_channel_icon.h"

#include "im/core/im_channel_entity.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void Item_ChatChannelIcon::OnCreate() { UIBase::OnCreate(); }

void Item_ChatChannelIcon::RefreshItem(int32_t /*type*/, const CommonLang::Ref<IMChannelEntity>& /*entity*/) {}
