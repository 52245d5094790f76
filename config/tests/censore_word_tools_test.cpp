// The censored-word trie and its masking: the distance rule, the first
// word end stopping a match, one-letter words, exact units, the callback
// rules, the pooled scratch lists, and the script surface.

#include "config/censore_word_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "base/pools/list_object_pool.h"
#include "config/config_censor_lua_types.h"
#include "config/config_censor_word_tools.h"
#include "config/local_tables.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using CommonLang::Str;

class CensorTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CensoreWordTools::allConsoreChars.clear();
    CensoreWordTools::OnCharMatch = nullptr;
    LocalTables::Clear();
  }
  // Builds the trie from `words` as the local table's rows.
  static void Words(const std::vector<Str>& words) {
    int32_t id = 0;
    for (const Str& word : words) {
      auto row = std::make_shared<CensorWordsConfig>();
      row->ID = ++id;
      row->CensorWords = word;
      LocalTables::censorWordsList->Add(row);
    }
    CensoreWordTools::InitAllConsoreWords();
  }
  // The text the callback got, or none when it was not called.
  static std::optional<std::string> Mask(const Str& text) {
    std::optional<std::string> got;
    int calls = 0;
    ConfigCensorWordTools::FormatCensorWord(text, [&](const Str& masked) {
      ++calls;
      got = masked.str();
    });
    EXPECT_LE(calls, 1);
    return got;
  }
};

TEST_F(CensorTest, MasksOnlyTheMatchedLettersAsTheTrieRulesSay) {
  const struct {
    std::vector<Str> words;
    const char* text;
    const char* masked;
  } cases[] = {
      {{"ab", "abc"}, "ab", "**"},
      {{"ab", "abc"}, "a-b", "*-*"},     // one stray character is tolerated
      {{"ab", "abc"}, "a--b", "a--b"},   // two are not
      {{"ab", "abc"}, "abc", "**c"},     // the first word end stops the match
      {{"ab", "abc"}, "xaby", "x**y"},
      {{"ab", "abc"}, "abab", "****"},
      {{"ab", "abc"}, "AB", "AB"},       // units compare exactly
      {{"ab", "abc"}, "xyz", "xyz"},
      {{"abc"}, "a-bxc", "*-*x*"},
      {{"abc", "ad"}, "abd", "abd"},     // the first child found is taken, though a later one would end a word
      {{"a", "ab"}, "a", "a"},           // a one-letter word with longer ones after it
      {{"a"}, "a", "*"},
      {{"a"}, "banana", "b*n*n*"},
      {{"ab", "ab", "", Str()}, "ab", "**"},  // twice, empty and absent words change nothing
      {{"坏蛋"}, "坏x蛋!", "*x*!"},        // letters are 16-bit units, the text keeps its length
      {{"😀x"}, "a😀xb", "a***b"},         // a pair's two units are two letters
  };
  for (const auto& c : cases) {
    Reset();
    Words(c.words);
    EXPECT_EQ(Mask(c.text), c.masked) << c.text;
  }
}

TEST_F(CensorTest, EmptyTextsCallNothingAndBeforeTheTrieNothingIsMasked) {
  EXPECT_EQ(Mask("ab"), "ab");
  Words({"ab"});
  EXPECT_EQ(Mask(""), std::nullopt);
  EXPECT_EQ(Mask(Str()), std::nullopt);
}

TEST_F(CensorTest, AnInstalledPredicateReplacesTheDistanceRule) {
  Words({"ab"});
  std::vector<std::pair<int32_t, int32_t>> asked;
  CensoreWordTools::OnCharMatch = [&asked](const std::vector<uint16_t>&, int32_t start, int32_t find) {
    asked.emplace_back(start, find);
    return find - start == 4;
  };
  EXPECT_EQ(Mask("a-bxb"), "*-*x*") << "a refused letter stays in the match";
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, 4}}));
}

TEST_F(CensorTest, TheScratchListsGoBackWhenTheCallbackThrows) {
  Words({"ab"});
  const int64_t positions = CommonLang::ListObjectPool<int32_t>::Pool().countActive();
  const int64_t matches =
      CommonLang::ListObjectPool<CommonLang::Ref<CommonLang::List<int32_t>>>::Pool().countActive();
  EXPECT_THROW(CensoreWordTools::FormatCensorWord("ab", [](const Str&) { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_EQ(CommonLang::ListObjectPool<int32_t>::Pool().countActive(), positions);
  EXPECT_EQ(CommonLang::ListObjectPool<CommonLang::Ref<CommonLang::List<int32_t>>>::Pool().countActive(), matches);
}

TEST_F(CensorTest, CheckFindsAMaskedLetter) {
  EXPECT_TRUE(ConfigCensorWordTools::CheckCensorWord("a*b"));
  EXPECT_FALSE(ConfigCensorWordTools::CheckCensorWord("ab"));
  EXPECT_FALSE(ConfigCensorWordTools::CheckCensorWord(Str()));
}

TEST_F(CensorTest, ScriptsMaskCheckAndFillTheWordLists) {
  Words({"ab"});
  Platform::Lua::LuaTypeRegistry registry;
  RegisterConfigCensorLuaTypes(registry);
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(state.State());
  state.DoString(R"(
    local T = ConfigCensorWordTools
    local got, calls = nil, 0
    T.FormatCensorWord('xaby', function(text) got = text; calls = calls + 1 end)
    assert(got == 'x**y' and calls == 1, tostring(got))
    T.FormatCensorWord('', function() calls = calls + 1 end)
    assert(calls == 1)
    assert(T.CheckCensorWord(got) and not T.CheckCensorWord('ab'))
    T.AllCensorWords:Add({'ab', 'cd'})
    T.AllCensorWordChars:Add({{97, 98}, {99, 100}})
    assert(#T.AllCensorWords == 1 and T.AllCensorWords[1][2] == 'cd')
    assert(T.AllCensorWordChars[1][2][1] == 99)
  )", "censor");
  ASSERT_EQ(ConfigCensorWordTools::AllCensorWords->Count(), 1);
  EXPECT_EQ((*ConfigCensorWordTools::AllCensorWords)[0], (std::vector<Str>{"ab", "cd"}));
  ASSERT_EQ(ConfigCensorWordTools::AllCensorWordChars->Count(), 1);
  EXPECT_EQ((*ConfigCensorWordTools::AllCensorWordChars)[0][1], (std::vector<uint16_t>{99, 100}));
  ConfigCensorWordTools::AllCensorWords->Clear();
  ConfigCensorWordTools::AllCensorWordChars->Clear();
}

}  // namespace
