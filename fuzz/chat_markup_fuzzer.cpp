// Reads arbitrary bytes as chat input text: the markup tag scanners, emoji
// codes turned into placeholders, the letter index of a name, the tracked
// sized tags and the @-mentions of a text being edited. None may crash or
// throw; every match must lie inside the text and read as the text there,
// in order and without overlap; the letter index gives one ASCII
// character per character of the name; a deletion check gives a prefix of
// the text it was handed and leaves only tags inside it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/str.h"
#include "base/lang/utf.h"
#include "chat/ui/ait_group.h"
#include "chat/ui/chinese_to_letters.h"
#include "chat/ui/emoji_markup.h"
#include "chat/ui/emoji_text.h"
#include "chat/ui/emoji_text_group.h"
#include "chat/ui/utf16_text.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "fuzz/fuzz_support.h"

namespace {

void MarkupFuzzMatches(std::string_view what, const std::string& text,
                       const std::vector<EmojiMarkup::Match>& matches) {
  const int32_t length = ChatUtf16::Length(text);
  int32_t after = 0;
  for (const EmojiMarkup::Match& m : matches) {
    if (m.index < after || m.length <= 0 || m.index + m.length > length)
      tolvane_fuzz::Fail(what, "a match outside the text or overlapping the one before");
    if (ChatUtf16::Substring(text, m.index, m.length) != m.value)
      tolvane_fuzz::Fail(what, "a match that reads otherwise than the text");
    after = m.index + m.length;
  }
}

bool MarkupFuzzIsPrefix(const std::string& prefix, const std::string& of) {
  const std::u16string a = CommonLang::Utf8ToUtf16(prefix);
  const std::u16string b = CommonLang::Utf8ToUtf16(of);
  return a.size() <= b.size() && b.compare(0, a.size(), a) == 0;
}

void MarkupFuzzInstallHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Rows for codes of up to two digits, so the row cache stays small.
  ConfigTools::SetChatLookConfigParamByEmojiID = [](CommonLang::Str code, CommonLang::Ref<ChatLookConfigParam> row) {
    const std::string& c = code.str();
    if (c.size() < 3 || c.size() > 4) return;
    row->ID = std::stoi(c.substr(1, c.size() - 2));
    row->EmojiID = code;
    row->ChatPictureID = "Picture_" + std::to_string(row->ID);
  };
}

void MarkupFuzzScanners(const std::string& text) {
  MarkupFuzzMatches("sprite tags", text, EmojiMarkup::FindSpriteTags(text));
  MarkupFuzzMatches("placeholders", text, EmojiMarkup::FindQuadTags(text));
  MarkupFuzzMatches("sized tags", text, EmojiMarkup::FindSizedQuadTags(text));
  MarkupFuzzMatches("emoji codes", text, EmojiMarkup::FindEmojiCodes(text));
  const std::string checked = EmojiText::CheckTextValue(text);
  if (EmojiMarkup::FindEmojiCodes(text).empty() && checked != CommonLang::SanitizeUtf8(text))
    tolvane_fuzz::Fail("emoji codes", "a text without codes came back changed");
}

void MarkupFuzzLetters(const std::string& text) {
  const std::string letters = ChineseToLetters::GetCodstring(text);
  size_t characters = 0;
  for (size_t pos = 0; pos < text.size(); ++characters) CommonLang::DecodeUtf8At(text, pos);
  if (letters.size() != characters) tolvane_fuzz::Fail("letter index", "not one letter a character");
  for (const char c : letters)
    if (static_cast<unsigned char>(c) >= 0x80) tolvane_fuzz::Fail("letter index", "a byte outside ASCII");
}

void MarkupFuzzTagGroup(const std::string& text) {
  EmojiTextGroup group;
  group.AddCheck(text);
  group.AddCheck(text);
  const int32_t length = ChatUtf16::Length(text);
  for (int32_t cut : {length - 1, length / 2, 0}) {
    const std::string edited = ChatUtf16::Substring(text, 0, cut);
    const std::string kept = group.DeleteCheck(edited);
    if (!MarkupFuzzIsPrefix(kept, edited)) tolvane_fuzz::Fail("tag group", "a deletion check added text");
    const int32_t keptLength = ChatUtf16::Length(edited);
    if (group.emojiList)
      for (const EmojiTextModle& tag : *group.emojiList)
        if (tag.startIndex < 0 || tag.endIndex > keptLength)
          tolvane_fuzz::Fail("tag group", "a tag left past the text");
    group.AddCheck(kept);
  }
}

// The input's bytes steer mention edits over a text the edits build.
void MarkupFuzzMentions(const std::string& text) {
  AitGroup group;
  std::string input;
  size_t pos = 0;
  int64_t user = 1;
  while (pos < text.size()) {
    const unsigned char op = static_cast<unsigned char>(text[pos++]);
    const size_t take = std::min<size_t>(text.size() - pos, op % 7);
    const std::string piece = text.substr(pos, take);
    pos += take;
    const int32_t length = ChatUtf16::Length(input);
    switch (op % 5) {
      case 0: {  // a mention at the end
        const CommonLang::Str mention = group.appendAitMember(length, user++ % 4, CommonLang::Str(piece));
        if (!mention.IsNull()) input += mention.str();
        break;
      }
      case 1:  // typed text somewhere
        input = ChatUtf16::Insert(input, length == 0 ? 0 : static_cast<int32_t>(op) % (length + 1), piece);
        group.update(CommonLang::Str(input));
        break;
      case 2: {  // backspace from the end
        const std::string edited = ChatUtf16::Substring(input, 0, length - 1);
        const CommonLang::Str kept = group.deleteCheck(CommonLang::Str(edited));
        if (!MarkupFuzzIsPrefix(kept.str(), edited)) tolvane_fuzz::Fail("mentions", "a deletion check added text");
        input = kept.str();
        break;
      }
      case 3:  // an erased range
        input = ChatUtf16::Remove(input, static_cast<int32_t>(op) % (length + 1), static_cast<int32_t>(take));
        input = group.removeCheck(CommonLang::Str(input)).str();
        break;
      default:
        group.formatColor(CommonLang::Str(input));
        group.GetAitModleByPos(static_cast<int32_t>(op) % (length + 2) - 1);
        group.toIdList();
        break;
    }
  }
  group.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MarkupFuzzInstallHooks();
  const std::string text(reinterpret_cast<const char*>(data), size);
  MarkupFuzzScanners(text);
  MarkupFuzzLetters(text);
  MarkupFuzzTagGroup(text);
  MarkupFuzzMentions(text);
  return 0;
}
