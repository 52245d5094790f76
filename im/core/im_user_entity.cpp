/*
 * Builds a chat user from a server record and reads single values out of its profile text.
 */
#include "im/core/im_user_entity.h"

#include "im/core/im_game_user_info.h"
#include "protocol/impb/chat.pb.h"

using CommonLang::Ref;
using CommonLang::Str;

Ref<IMUserEntity> IMUserEntity::Create(const impb::IMUser& user) {
  auto e = CommonLang::New<IMUserEntity>();
  e->IMUserID = user.imuserid();
  e->GameUserID = user.userid();
  e->GameUserInfo = Str(user.expanduserinfo());
  // Only the server's flag is copied; `relation` stays 0, so isFriend() is false until SetFriend
  // runs, even when `friendState` is true.
  e->friendState = user.friendstate();
  e->applicationState = user.friendapplystate();
  return e;
}

Str IMUserEntity::UserName() const {
  // Read from the text on each call, so a changed `GameUserInfo` shows at once.
  auto info = IMGameUserInfo::Create(GameUserInfo);
  return info ? info->UserName : Str();
}

Str IMUserEntity::PrivateChannelID() const {
  auto info = IMGameUserInfo::Create(GameUserInfo);
  return info ? info->PrivateChannelID : Str();
}
