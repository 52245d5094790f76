#include "im/core/im_game_user_info.h"

using CommonLang::Ref;
using CommonLang::Str;

Str IMGameUserInfo::EncodeGameUserInfo() const { return Str::Empty(); }

bool IMGameUserInfo::DecodeGameUserInfo(const Str& json) {
  (void)json;
  return false;
}

Ref<IMGameUserInfo> IMGameUserInfo::Create(const Str& json) {
  if (json.IsNullOrEmpty()) return nullptr;
  auto info = CommonLang::New<IMGameUserInfo>();
  if (!info->DecodeGameUserInfo(json)) return nullptr;
  return info;
}
