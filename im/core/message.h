#pragma once

// Message: one chat message as the controllers, the store and the chat client
// pass it around. A plain record with public fields; the body is decoded from
// `content` once, on first use, and never stored.
// Not thread-safe: one thread changes a given message at a time.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace impb {
class IMMessage;
}
class BaseBody;

class Message : public CommonLang::Object {
 public:
  using IdList = CommonLang::List<int64_t>;

  static constexpr int32_t TYPE_TEXT = 0;
  static constexpr int32_t TYPE_IMAGE = 1;
  static constexpr int32_t TYPE_AUDIO = 2;
  static constexpr int32_t TYPE_CUSTOM = 3;
  static constexpr int32_t TYPE_SYSTEM = 4;
  static constexpr int32_t TYPE_VEDIO = 5;

  static constexpr int32_t STATUS_SENDING = 0;
  static constexpr int32_t STATUS_SUCCESS = 1;
  static constexpr int32_t STATUS_UPLOAD = 2;
  static constexpr int32_t STATUS_DOWNLOAD = 3;
  static constexpr int32_t STATUS_SEND_FAILED = 4;

  static constexpr int32_t FLAG_REPLY = 1;
  static constexpr int32_t FLAG_THUMBS_UP = 2;

  CommonLang::Str messageId;
  CommonLang::Str channelId;
  int64_t fromUid = 0;
  CommonLang::Str content = CommonLang::Str::Empty();
  CommonLang::Str searchInfo;
  int64_t messageTime = 0;
  int32_t messageType = 0;
  CommonLang::Ref<BaseBody> body;
  int32_t status = STATUS_SENDING;
  CommonLang::Ref<IdList> aitList;
  int64_t operatorUid = 0;
  int64_t targetUid = 0;
  int32_t systemWordType = 0;
  int32_t flag = 0;
  CommonLang::Ref<IdList> thumbsUpUserList;
  CommonLang::Str flagMsgId = CommonLang::Str::Empty();
  CommonLang::Str GameUserInfo;

  // Returns a new message copied from the protocol record; its mention list
  // is present (empty when the record has none).
  static CommonLang::Ref<Message> Create(const impb::IMMessage& msg);

  // Sets `messageId` to a new UUID text.
  void createMessageId();
  // Returns the body, decoding `content` the first time; null for the types
  // without a structured body (image, voice, video).
  CommonLang::Ref<BaseBody> getBody();
  // Returns the body's encoded text, or `content` when there is no body.
  CommonLang::Str bodyContent();
  // Returns the text shown in the session list.
  CommonLang::Str sessionContent();
  // Copies the sender, content, time, type, status, lists, flag and flag id
  // of `other`; id, session, body, operator, target, word type and profile
  // stay.
  void Update(const Message& other);
  // Appends `uid` to the thumbs-up list unless present; makes the list.
  void addThumbsUpUserId(int64_t uid);
  bool hasThumbsUp() const { return (flag & FLAG_THUMBS_UP) != 0; }

  CommonLang::Str ToString() const override;

  // JSON array texts of the two id lists; null for an absent list.
  CommonLang::Str toJsonAitList() const;
  CommonLang::Str toJsonThumbsUpList() const;
  // Replace the lists from JSON array texts; a null, empty or unreadable
  // text leaves the list absent.
  void parseAitList(const CommonLang::Str& json);
  void parseThumbsUpList(const CommonLang::Str& json);
};

// The JSON array text of a chat user id list; null for a null list.
CommonLang::Str IdListToJson(const CommonLang::List<int64_t>* list);
// The list read from a JSON array text; null for a null, empty, unreadable
// or non-array text (logged when unreadable). Elements that are not
// integers are skipped.
CommonLang::Ref<CommonLang::List<int64_t>> IdListFromJson(const CommonLang::Str& json);
