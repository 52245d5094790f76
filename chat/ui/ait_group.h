#pragma once

// AitGroup: the @-mentions put into the chat input text, each with the
// chat user it names and where it stands in the text. Positions and
// lengths count UTF-16 units of the input text. A user is mentioned at
// most once.
//
// A mention's text is "@" + name + " "; a "<" in the name is escaped so a
// name can never open a rich-text tag of its own (the colour tags that
// formatColor adds are the only markup a mention brings).
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

class IMUserEntity;

// One mention.
class AitModle : public CommonLang::Object {
 public:
  int64_t userId = 0;  // chat user id of the mentioned user
  int32_t start = 0;   // index of the "@"
  int32_t end = 0;     // index just past the trailing blank
  CommonLang::Str text;
};

class AitGroup {
 public:
  using Str = CommonLang::Str;
  using AitList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<AitModle>>>;
  using IdList = CommonLang::Ref<CommonLang::List<int64_t>>;

  static constexpr const char* kColorOpen = "<color=#008FFF>";
  static constexpr const char* kColorClose = "</color>";

  // Returns "@" + `userName` + " " with "<" escaped, the text a mention of
  // that name shows.
  static Str MentionText(const Str& userName);

  // Records a mention of `userId` at `position` and returns its text for
  // the caller to insert there; null (and nothing changes) when the user
  // is mentioned already.
  Str appendAitMember(int32_t position, int64_t userId, const Str& userName);
  bool hasAit() const;
  // The user ids in list order; null when there is no mention.
  IdList toIdList() const;
  void clear();
  // -1 when the user is not mentioned.
  int32_t indexOf(int64_t userId) const;
  // The first mention starting at `startIndex`, or null.
  CommonLang::Ref<AitModle> getAitModleByStartIndex(int32_t startIndex) const;
  // The first mention with start <= `position` <= end, or null.
  CommonLang::Ref<AitModle> GetAitModleByPos(int32_t position) const;
  // Removes from `users` (walking from the last) every user mentioned
  // already.
  void filter(const DBEntityList<IMUserEntity>& users) const;
  // Re-locates every mention at the first occurrence of its text in
  // `text` (start -1 when absent).
  void update(const Str& text);
  // Moves mentions the edit shifted, drops broken ones and cuts a broken
  // mention's remains off the end; returns the (possibly cut) text.
  Str removeCheck(const Str& text);
  // Drops each mention whose end lies past the length of `text`, cutting
  // the text at its start; returns the cut text.
  Str deleteCheck(const Str& text);
  // Wraps every mention of `content` in the colour tags. Mentions are
  // wrapped in text order whatever order they were appended in; one that
  // no longer stands at its place in `content` is left unwrapped.
  Str formatColor(const Str& content) const;

  AitList aitList;  // null until the first mention
};
