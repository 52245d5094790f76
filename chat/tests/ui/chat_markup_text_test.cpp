// The text side of chat markup: the letter index, the tag scanners, emoji
// codes turned into placeholders, the tracked tags of an edited text and
// UTF-16 positions.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "chat/tests/ui/chat_markup_looks.h"
#include "chat/ui/chat_markup_registration.h"
#include "chat/ui/chinese_to_letters.h"
#include "chat/ui/emoji_markup.h"
#include "chat/ui/emoji_text.h"
#include "chat/ui/emoji_text_group.h"
#include "chat/ui/utf16_text.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace {

TEST(ChineseToLettersTest, EachCharacterGivesItsInitialOrHash) {
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const Case& c : {
           Case{"Ann_42 x!", "Ann_42 x!"},   // ASCII unchanged
           Case{"中", "Z"},                  // D6D0
           Case{"迅压", "XY"},               // D1B8 and D1B9, the X/Y edge
           Case{"啊", "A"},                  // B0A1, the first code
           Case{"座", "Z"},                  // D7F9, the last code
           Case{"亍", "#"},                  // D8A1, level two
           Case{"Ａ", "#"},                  // full-width sign
           Case{"张a三", "ZaS"},
           Case{"€a", "#a"},                 // a one-byte code above 0x7F takes no neighbour
           Case{"\xF0\x9F\x98\x80z", "#z"},  // outside the code page
           Case{"\xFFq", "#q"},              // malformed UTF-8
           Case{"", ""},
       }) {
    EXPECT_EQ(ChineseToLetters::GetCodstring(c.name), c.expected) << c.name;
  }
  EXPECT_EQ(ChineseToLetters::LetterOfCode(0xB0A0), '#');
  EXPECT_EQ(ChineseToLetters::LetterOfCode(0xD7FA), '#');
  EXPECT_EQ(ChineseToLetters::LetterOfCode(0xCDDA), 'W');
}

TEST(EmojiMarkupTest, ScannersMatchAsTheLabelsPatternsDo) {
  using EmojiMarkup::Match;
  // Positions count UTF-16 units: "中" is one, the emoji two.
  const std::vector<Match> sprites = EmojiMarkup::FindSpriteTags("中\xF0\x9F\x98\x80<sprite=12><sprite=><sprite=3>");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0], (Match{3, 11, "<sprite=12>", "12", ""}));
  EXPECT_EQ(sprites[1].index, 23);
  EXPECT_EQ(sprites[1].group1, "3");

  // The shortest name; never across a line break.
  const std::vector<Match> quads =
      EmojiMarkup::FindQuadTags("<quad name=a /> />x<quad name=  /><quad name=b\nc /><quad name=d />");
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0], (Match{0, 15, "<quad name=a />", "a", ""}));
  EXPECT_EQ(quads[1].group1, " ");  // a blank is a name
  EXPECT_EQ(quads[2].group1, "d");

  // Sized tags: the size reads \d*\.?\d+%?; the name may run over lines.
  struct SizedCase {
    const char* text;
    std::vector<std::string> names;
    std::vector<std::string> sizes;
  };
  for (const SizedCase& c : {
           SizedCase{"<quad name={001} size=20 />", {"{001}"}, {"20"}},
           SizedCase{"<quad name=x size=.5% /><quad name=y size=1.25 />", {"x", "y"}, {".5%", "1.25"}},
           SizedCase{"<quad name=x size=1. />", {}, {}},
           SizedCase{"<quad name=x size=% />", {}, {}},
           SizedCase{"<quad name=x size=2%% />", {}, {}},
           SizedCase{"<quad name=a\nb size=3 />", {"a\nb"}, {"3"}},
           SizedCase{"<quad name=a size=x /> size=4 />", {"a size=x />"}, {"4"}},
       }) {
    std::vector<std::string> names;
    std::vector<std::string> sizes;
    for (const Match& m : EmojiMarkup::FindSizedQuadTags(c.text)) {
      names.push_back(m.group1);
      sizes.push_back(m.group2);
    }
    EXPECT_EQ(names, c.names) << c.text;
    EXPECT_EQ(sizes, c.sizes) << c.text;
  }

  const std::vector<Match> codes = EmojiMarkup::FindEmojiCodes("{1}{}{x}{{22}}{3");
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], (Match{0, 3, "{1}", "1", ""}));
  EXPECT_EQ(codes[1], (Match{9, 4, "{22}", "22", ""}));
  EXPECT_EQ(EmojiMarkup::SpriteTag(7), "<sprite=7>");
}

TEST(EmojiTextCheckTest, CodesWithAChatLookRowBecomePlaceholders) {
  ChatMarkupTesting::Looks looks;
  EXPECT_EQ(EmojiText::CheckTextValue("no codes 中"), "no codes 中");
  EXPECT_EQ(EmojiText::CheckTextValue("a{7301}b{9}c{7302}"),
            "a<quad name=Picture_7301 />b{9}c<quad name=Picture_7302 />");
  EXPECT_EQ(EmojiText::CheckTextValue("{7301}"), "<quad name=Picture_7301 />");
  EXPECT_EQ(EmojiText::CheckTextValue(""), "");
}

TEST(EmojiTextGroupTest, TagsAreTrackedOnceAndRelocated) {
  EmojiTextGroup group;
  EXPECT_FALSE(group.emojiList.has_value());
  EXPECT_EQ(group.regularLength, 19);
  const std::string one = "中<quad name=a size=20 />";
  EXPECT_EQ(group.AddCheck(one), one);
  ASSERT_TRUE(group.HasEmoji());
  EXPECT_EQ(*group.emojiList, (std::vector<EmojiTextModle>{{20, "<quad name=a size=20 />", 1, 24}}));

  // A second tag: the list is rebuilt, the first tag is not tracked twice.
  const std::string two = one + "x<quad name=b size=1 />";
  group.AddCheck(two);
  ASSERT_EQ(group.emojiList->size(), 2u);
  EXPECT_EQ((*group.emojiList)[1], (EmojiTextModle{20, "<quad name=b size=1 />", 25, 47}));

  // Same count: each tag is found again where it now stands, and a text
  // whose first tag stands at 0 keeps all of it.
  const std::string moved = "<quad name=a size=20 />yy<quad name=b size=1 />";
  EXPECT_EQ(group.AddCheck(moved), moved);
  EXPECT_EQ((*group.emojiList)[0].startIndex, 0);
  EXPECT_EQ((*group.emojiList)[1].startIndex, 25);

  // Same count, other tags: rebuilt, so no tag is left at -1.
  group.AddCheck("<quad name=c size=2 />yy<quad name=d size=3 />");
  EXPECT_EQ((*group.emojiList)[0].emojiName, "<quad name=c size=2 />");
  EXPECT_EQ((*group.emojiList)[1].startIndex, 24);

  group.ClearEmojiList();
  EXPECT_FALSE(group.HasEmoji());
  group.ListCheck();
}

TEST(EmojiTextGroupTest, ADeletionIntoATagTakesTheTagAndWhatFollows) {
  EmojiTextGroup group;
  EXPECT_EQ(group.DeleteCheck("untracked"), "untracked");  // no list yet
  const std::string text = "ab<quad name=a size=20 />c<quad name=b size=1 />";
  group.AddCheck(text);
  // One unit erased from the end cuts into the last tag only.
  std::string erased = ChatUtf16::Substring(text, 0, ChatUtf16::Length(text) - 1);
  EXPECT_EQ(group.DeleteCheck(erased), "ab<quad name=a size=20 />c");
  ASSERT_EQ(group.emojiList->size(), 1u);
  // Cutting into the first tag empties down to its start.
  EXPECT_EQ(group.DeleteCheck("ab<quad name=a size=20 /"), "ab");
  EXPECT_FALSE(group.HasEmoji());
  // A tag at the start leaves the empty text.
  group.AddCheck("<quad name=a size=20 />");
  EXPECT_EQ(group.DeleteCheck("<quad name=a size=20 "), "");
  group.AddCheck("<quad name=a size=20 />");
  EXPECT_EQ(group.DeleteCheck(""), "");
  EXPECT_FALSE(group.HasEmoji());
}

TEST(ChatUtf16Test, PositionsCountUtf16Units) {
  const std::string text = "a中\xF0\x9F\x98\x80z";  // units: a, 中, pair, z
  EXPECT_EQ(ChatUtf16::Length(text), 5);
  EXPECT_EQ(ChatUtf16::ByteOffset(text, 2), 4u);
  EXPECT_EQ(ChatUtf16::ByteOffset(text, 3), 8u);  // inside the pair: past it
  EXPECT_EQ(ChatUtf16::ByteOffset(text, 99), text.size());
  EXPECT_EQ(ChatUtf16::ByteOffset(text, -1), 0u);
  EXPECT_EQ(ChatUtf16::IndexOfByte(text, 4), 2);
  EXPECT_EQ(ChatUtf16::IndexOfByte(text, 2), 2);  // inside 中: past it
  EXPECT_EQ(ChatUtf16::Substring(text, 1, 1), "中");
  EXPECT_EQ(ChatUtf16::Substring(text, 3), "z");  // a start inside the pair moves past it
  EXPECT_EQ(ChatUtf16::Substring(text, -5, 2), "a中");
  EXPECT_EQ(ChatUtf16::Insert(text, 2, "<sprite=1>"), "a中<sprite=1>\xF0\x9F\x98\x80z");
  EXPECT_EQ(ChatUtf16::Insert(text, 3, "!"), "a中\xF0\x9F\x98\x80!z");
  EXPECT_EQ(ChatUtf16::Remove(text, 2, 2), "a中z");
  EXPECT_EQ(ChatUtf16::Remove(text, 0, 0), text);
  EXPECT_EQ(ChatUtf16::IndexOf(text, "z"), 4);
  EXPECT_EQ(ChatUtf16::IndexOf(text, "a", 1), -1);
}

}  // namespace

namespace {

TEST(ChatMarkupLuaTest, ScriptsReachTheLetterIndexAndTheEmojiCodes) {
  ChatMarkupTesting::Looks looks;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterChatMarkupLuaTypes(registry);
  registry.RegisterAll(state.State());
  const auto eval = [&](const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "markup").at(0));
  };
  EXPECT_EQ(eval("ChineseToLetters.GetCodstring('张a三')"), "ZaS");
  EXPECT_EQ(eval("EmojiText.CheckTextValue('x{7301}')"), "x<quad name=Picture_7301 />");
}

}  // namespace
