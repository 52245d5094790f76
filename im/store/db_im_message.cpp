#include "im/store/db_im_message.h"

#include <charconv>
#include <string>

#include "im/store/db_manager.h"

namespace {

void SkipBlanks(std::string_view text, size_t& at) {
  while (at < text.size() &&
         (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
    ++at;
  }
}

[[noreturn]] void BadList(std::string_view text) {
  throw DBException("not a JSON array of numbers: " + std::string(text));
}

}  // namespace

std::string DBIMMessage::EncodeIdList(const CommonLang::Ref<CommonLang::List<int64_t>>& ids) {
  if (!ids) return {};
  std::string text = "[";
  for (int32_t i = 0; i < ids->Count(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string((*ids)[i]);
  }
  text += ']';
  return text;
}

CommonLang::Ref<CommonLang::List<int64_t>> DBIMMessage::DecodeIdList(std::string_view text) {
  if (text.empty()) return nullptr;
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  size_t at = 0;
  SkipBlanks(text, at);
  if (at >= text.size() || text[at] != '[') BadList(text);
  ++at;
  SkipBlanks(text, at);
  if (at < text.size() && text[at] == ']') {
    ++at;
  } else {
    for (;;) {
      SkipBlanks(text, at);
      int64_t value = 0;
      const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
      if (ec != std::errc() || end == text.data() + at) BadList(text);
      at = static_cast<size_t>(end - text.data());
      ids->Add(value);
      SkipBlanks(text, at);
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      if (at < text.size() && text[at] == ']') {
        ++at;
        break;
      }
      BadList(text);
    }
  }
  SkipBlanks(text, at);
  if (at != text.size()) BadList(text);
  return ids;
}

// Bodies that need the message record come with it.
bool DBIMMessage::SaveOrUpdate(const CommonLang::Ref<Message>&) { return false; }
int32_t DBIMMessage::SaveOrUpdate(const DBEntityList<Message>&) { return 0; }
void DBIMMessage::DeleteMessage(const CommonLang::Str&) {}
void DBIMMessage::DeleteChannelAllMessages(const CommonLang::Str&) {}
void DBIMMessage::DeleteAllMessages() {}
DBEntityList<Message> DBIMMessage::GetChannelAllMessages(const CommonLang::Str&) { return {}; }
DBEntityList<Message> DBIMMessage::GetChannelMessages(const CommonLang::Str&, int32_t, int32_t) {
  return {};
}
CommonLang::Ref<Message> DBIMMessage::GetMessage(const CommonLang::Str&) { return {}; }
DBEntityList<Message> DBIMMessage::GetMessageListAfterTime(const CommonLang::Str&, int32_t,
                                                           int64_t, int32_t) {
  return {};
}
DBEntityList<Message> DBIMMessage::GetMessageListBeforeTime(const CommonLang::Str&, int32_t,
                                                            int64_t, int32_t) {
  return {};
}
CommonLang::Ref<Message> DBIMMessage::CreateByDB(const DBReader&) { return {}; }
std::string DBIMMessage::ToMessageString(const Message&) { return {}; }
