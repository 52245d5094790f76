#pragma once

// IMChannelEntity: one chat session (a channel) with its summaries of the
// newest, the earliest unread and the newest mentioning message.
// Not thread-safe: one thread changes a given session at a time.

#include <cstdint>
#include <functional>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace impb {
class ChannelInfo;
}
class Message;

// What the session rules ask of the chat facade, which comes later. The
// defaults answer as if nothing were connected: no session open, nobody
// logged in, the description handler not installed (the text passes through)
// and the initial preview texts of media messages.
struct IMEntityHooks {
  std::function<bool(const CommonLang::Str& channelId)> HasOpenedSession;
  std::function<int64_t()> IMUser;
  std::function<CommonLang::Str(int32_t messageType, const CommonLang::Str& text)> GetMessageSimpleDescAction;
  std::function<CommonLang::Str()> FlagImage;
  std::function<CommonLang::Str()> FlagAudio;

  // The process-wide hooks; set them on the main thread before use.
  static IMEntityHooks& Current();
  static void ResetForTests();

  bool IsSessionOpen(const CommonLang::Str& channelId) const;
  int64_t LoggedInUser() const;
  CommonLang::Str Describe(int32_t messageType, const CommonLang::Str& text) const;
  CommonLang::Str ImageText() const;
  CommonLang::Str AudioText() const;
};

class IMChannelEntity : public CommonLang::Object {
 public:
  using IdList = CommonLang::List<int64_t>;

  static constexpr int32_t FLAG_NORMAL = 0;
  static constexpr int32_t FLAG_AIT = 1;
  static constexpr int32_t FLAG_THUMBS_UP = 2;
  static constexpr int32_t CONFIG_TOP = 1;
  static constexpr int32_t CONFIG_DISTURB = 2;
  static constexpr int32_t CONFIG_SHIELD = 3;

  // A summary of one message: id, time (0 when empty) and description.
  class SimpleMessage : public CommonLang::Object {
   public:
    static constexpr int32_t TYPE_UP = 0;
    static constexpr int32_t TYPE_DOWN = 1;

    CommonLang::Str messageId = CommonLang::Str::Empty();
    int64_t messageTime = 0;
    CommonLang::Str messageDesc = CommonLang::Str::Empty();

    void set(const CommonLang::Str& id, int64_t time, const CommonLang::Str& desc);
    void set(const SimpleMessage& other);
    void Clear();
    // True when empty; else for TYPE_UP iff `time` is not earlier, for any
    // other direction iff `time` is not later.
    bool canUpdate(int64_t time, int32_t direction) const;
    // Null for a null or empty text (or one that is not a JSON object).
    static CommonLang::Ref<SimpleMessage> CreateByJson(const CommonLang::Str& json);
    // Fills the fields from the keys present; false when not a JSON object.
    bool parse(const CommonLang::Str& json);
    CommonLang::Str toJson() const;
  };

  CommonLang::Str channelId;
  CommonLang::Str channelName = CommonLang::Str::Empty();
  CommonLang::Str channelAvatar = CommonLang::Str::Empty();
  int32_t channelType = 0;
  int64_t sortTime = 0;
  int32_t flag = 0;
  int32_t topInfo = 0;
  int32_t shieldInfo = 0;
  int32_t disturbInfo = 0;
  int32_t clearStatus = 0;
  int32_t configInfo = 0;
  CommonLang::Ref<IdList> members = CommonLang::New<IdList>();
  int64_t master = 0;
  int32_t unreadCount = 0;
  CommonLang::Ref<SimpleMessage> lastMessage = CommonLang::New<SimpleMessage>();
  CommonLang::Ref<SimpleMessage> unreadMessage = CommonLang::New<SimpleMessage>();
  CommonLang::Ref<SimpleMessage> aitMessage = CommonLang::New<SimpleMessage>();
  int64_t applicationId = 0;

  static CommonLang::Ref<IMChannelEntity> Create(const impb::ChannelInfo& info);

  void ConfigTop(bool on) { topInfo = on ? 1 : 0; }
  void ConfigDisturb(bool on) { disturbInfo = on ? 1 : 0; }
  void ConfigShield(bool on) { shieldInfo = on ? 1 : 0; }
  bool isTop() const { return topInfo == 1; }
  bool isDisturb() const { return disturbInfo == 1; }
  bool isShield() const { return shieldInfo == 1; }

  void addMember(int64_t uid);
  void removeMember(int64_t uid);
  // True iff every id of `uids` is a member (true for an empty list).
  bool isSameMember(const IdList& uids) const;
  bool isGameSession() const { return true; }

  void updateLast(Message& msg);
  void updateAit(const Message& msg);
  void updateUnreadMsg(const Message& msg, int32_t count);
  void ReceiveMessage(Message& msg);
  // `msgs` newest first: the first sets the last message, the last the
  // unread marker.
  void ReceiveOffLineMessages(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<Message>>>& msgs);
  void openSession();

  // Rebuilds the members from a JSON array text through addMember; an
  // unreadable text leaves them as they are.
  void parseMemberList(const CommonLang::Str& json);
  CommonLang::Str memberListToJson() const;
};
