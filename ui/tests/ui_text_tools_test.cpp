// Script-made native containers, and text measuring that leaves the label
// as it was.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/render/rich_text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/array_tools.h"
#include "ui/widgets/text_measure_helper.h"

namespace {

using Game::Util::ArrayTools;

// Zero is a valid length and gives an empty array, not null; a negative length gives null from all
// three makers.
TEST(UiTextToolsTest, ArraysHaveTheirLengthAndNegativeLengthsGiveNone) {
  struct Case {
    int32_t length;
    bool made;
  };
  for (const Case c : {Case{-1, false}, Case{0, true}, Case{3, true}}) {
    SCOPED_TRACE(c.length);
    const auto objects = ArrayTools::CreateArray(c.length);
    const auto ints = ArrayTools::CreateIntArray(c.length);
    const auto longs = ArrayTools::CreateLongArray(c.length);
    ASSERT_EQ(objects != nullptr, c.made);
    ASSERT_EQ(ints != nullptr, c.made);
    ASSERT_EQ(longs != nullptr, c.made);
    // There is nothing to look into for a negative length, and the lines below dereference the
    // pointers.
    if (!c.made) continue;
    EXPECT_EQ(static_cast<int32_t>(ints->size()), c.length);
    // New arrays are filled: numbers start at 0 and objects at null.
    for (const int32_t v : *ints) EXPECT_EQ(v, 0);
    for (const int64_t v : *longs) EXPECT_EQ(v, 0);
    for (const auto& v : *objects) EXPECT_EQ(v, nullptr);
  }
  EXPECT_EQ(ArrayTools::CreateIntList()->Count(), 0);
  EXPECT_EQ(ArrayTools::CreateLongList()->Count(), 0);
  EXPECT_EQ(ArrayTools::CreateStringList()->Count(), 0);
}

TEST(UiTextToolsTest, ScriptsFillTheContainersTheyMake) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterUiArrayToolsLuaTypes(registry);
  // The script loader finds no module, so the chunk depends on the registered types alone.
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());
  // Indices start at 1 as in Lua: length 3, a[1] still 0 and a[2] = 7 give "307", then length 2
  // and l[2] give "2y". The refused array arrives as nil, which needs tostring because Lua cannot
  // concatenate nil.
  const auto result = state.DoString(R"(
    local T = Game.Util.ArrayTools
    local a = T.CreateIntArray(3)
    a[2] = 7
    local l = T.CreateStringList()
    l:Add('x') l:Add('y')
    return #a .. a[1] .. a[2] .. ' ' .. #l .. l[2] .. ' ' .. tostring(T.CreateLongArray(-1)))",
                                     "tools");
  EXPECT_EQ(state.ToText(result.at(0)), "307 2y nil");
}

TEST(UiTextToolsTest, MeasuringTakesTheLabelsSettingsAndKeepsItsFont) {
  Platform::Engine::Runtime runtime;
  auto label = runtime.CreateObject("Label")->AddComponent<Platform::Engine::RichText>();
  auto info = runtime.CreateObject("Info")->AddComponent<Platform::Engine::RichText>();
  // Kept in a variable because the check at the end compares pointers: the label must hold this
  // very font object, not an equal one.
  auto own = std::make_shared<const Platform::Engine::FontAsset>(Platform::Engine::FontAsset{"Own"});
  label->SetFontAsset(own);
  info->SetFontAsset(std::make_shared<const Platform::Engine::FontAsset>(Platform::Engine::FontAsset{"Other"}));
  label->SetFontSize(20);
  label->SetText("shown");
  const Platform::Engine::Vector2 size = TextMeasureHelper::GetPreferredTextSize(*label, "a longer line");
  EXPECT_EQ(size, label->GetPreferredValues("a longer line"));
  EXPECT_GT(size.x, TextMeasureHelper::GetPreferredTextWidth(*label, "a"));
  EXPECT_EQ(TextMeasureHelper::GetPreferredTextHeight(*label, "a\nb"), label->GetPreferredValues("a\nb").y);
  // Passing a second label with another font leads to the same width here, and afterwards the
  // measured label still has its own font and text.
  EXPECT_EQ(TextMeasureHelper::GetPreferredTextWidth(*label, "a longer line", *info), size.x);
  EXPECT_EQ(label->GetFontAsset(), own);
  EXPECT_EQ(label->GetText(), "shown");
}

}  // namespace
