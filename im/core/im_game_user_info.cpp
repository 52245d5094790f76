/*
 * Turns a player's chat profile into JSON text and back. EncodeGameUserInfo builds one object
 * value and writes it out. Create makes a blank record and fills it through DecodeGameUserInfo,
 * which parses the whole text before it touches a field and then copies member by member. The key
 * strings appear once in each direction and must stay equal, or a field silently keeps its old
 * value when decoded.
 */
#include "im/core/im_game_user_info.h"

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/im_json.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

Str IMGameUserInfo::EncodeGameUserInfo() const {
  IMJsonValue o = IMJsonValue::Object();
  o.Set("GameUserID", IMJsonValue::Integer(GameUserID));
  o.Set("UserName", IMJsonValue::String(UserName));
  o.Set("UserHeadIcon", IMJsonValue::String(UserHeadIcon));
  o.Set("UserHeadFrame", IMJsonValue::String(UserHeadFrame));
  o.Set("UserBubbleIcon", IMJsonValue::String(UserBubbleIcon));
  o.Set("UnionID", IMJsonValue::Integer(UnionID));
  o.Set("UnionNick", IMJsonValue::String(UnionNick));
  o.Set("UnionName", IMJsonValue::String(UnionName));
  o.Set("UserPower", IMJsonValue::Integer(UserPower));
  o.Set("ServerID", IMJsonValue::Integer(ServerID));
  o.Set("OfflineTime", IMJsonValue::Integer(OfflineTime));
  o.Set("PrivateChannelID", IMJsonValue::String(PrivateChannelID));
  // A null list and an empty one both leave the key out, so a new record decoded from that text
  // has a null HonourList. Ids 3 and 7 are written as the string "[3,7]".
  if (HonourList && HonourList->Count() > 0) {
    IMJsonValue ids = IMJsonValue::Array();
    for (int32_t id : *HonourList) ids.Append(IMJsonValue::Integer(id));
    // A string holding the array text, not an array: other clients read it so.
    o.Set("HonourList", IMJsonValue::String(Str(IMJson::Write(ids))));
  }
  return Str(IMJson::Write(o));
}

namespace {

// A JSON null clears the field to a null text, while an absent key or another kind leaves it as it
// was.
void ReadProfileText(const IMJsonValue& o, std::string_view key, Str& field) {
  const IMJsonValue* v = o.Find(key);
  if (v == nullptr) return;
  if (v->IsNull()) field = Str();
  else if (v->IsString()) field = Str(v->AsString());
}

// Only an integer is taken: null, 1.5 or a quoted "15" leaves the field unchanged.
void ReadProfileNumber(const IMJsonValue& o, std::string_view key, int64_t& field) {
  const IMJsonValue* v = o.Find(key);
  if (v != nullptr && v->IsInteger()) field = v->AsInt64();
}

}  // namespace

bool IMGameUserInfo::DecodeGameUserInfo(const Str& json) {
  IMJsonValue o;
  try {
    o = IMJson::ParseObject(json.view());
  } catch (const CommonLang::Exception& e) {
    Fun::LogErr("IMGameUserInfo::DecodeGameUserInfo", json, e.what());
    return false;
  }
  ReadProfileNumber(o, "GameUserID", GameUserID);
  ReadProfileText(o, "UserName", UserName);
  ReadProfileText(o, "UserHeadIcon", UserHeadIcon);
  ReadProfileText(o, "UserHeadFrame", UserHeadFrame);
  ReadProfileText(o, "UserBubbleIcon", UserBubbleIcon);
  ReadProfileNumber(o, "UnionID", UnionID);
  ReadProfileText(o, "UnionNick", UnionNick);
  ReadProfileText(o, "UnionName", UnionName);
  ReadProfileNumber(o, "UserPower", UserPower);
  ReadProfileNumber(o, "ServerID", ServerID);
  ReadProfileNumber(o, "OfflineTime", OfflineTime);
  ReadProfileText(o, "PrivateChannelID", PrivateChannelID);
  const IMJsonValue* honours = o.Find("HonourList");
  if (honours != nullptr && honours->IsString() && !honours->AsString().empty()) {
    // This second parse has its own handler because the other fields are already set: a bad honour
    // text is logged, the old list stays and the decode still returns true.
    try {
      IMJsonValue ids = IMJson::Parse(honours->AsString());
      if (ids.IsArray()) {
        auto list = New<CommonLang::List<int32_t>>();
        // Elements that are not integers are skipped. The rest keep their low 32 bits, so
        // 4294967295 becomes -1.
        for (const IMJsonValue& id : ids.Items())
          if (id.IsInteger()) list->Add(static_cast<int32_t>(static_cast<uint32_t>(id.AsInt64())));
        HonourList = list;
      }
    } catch (const CommonLang::Exception& e) {
      Fun::LogErr("IMGameUserInfo::DecodeGameUserInfo HonourList", honours->AsString(), e.what());
    }
  }
  return true;
}

Ref<IMGameUserInfo> IMGameUserInfo::Create(const Str& json) {
  if (json.IsNullOrEmpty()) return nullptr;
  auto info = New<IMGameUserInfo>();
  if (!info->DecodeGameUserInfo(json)) return nullptr;
  return info;
}
