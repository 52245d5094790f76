/*
 * Describes the label class and the vertex gradient to the script layer. Two builder functions
 * each return a filled ClassBinder, and RegisterLangTextLuaTypes hands their addresses to the
 * registry. Most entries point straight at LangText members; small lambdas stand in where a member
 * is overloaded, has a default argument or takes a string_view. The names given as strings are
 * what scripts use, so renaming a C++ member leaves scripts working as long as its string stays.
 */
#include "config/lang_text_lua_types.h"

#include <cstdint>
#include <string>

#include "base/lang/str.h"
#include "config/lang_text.h"
#include "game_utils/fun_ui_lua_types.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/rich_text.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using CommonLang::Str;
using Platform::Engine::Color;
using Platform::Engine::VertexGradient;
using Platform::Lua::ClassBinder;

ClassBinder<VertexGradient> LangTextLuaGradientBinder() {
  ClassBinder<VertexGradient> b("VertexGradient");
  // A static function, so scripts call it on the class with no instance. Its parameters follow the
  // order of the aggregate's fields; changing one order without the other would swap corners
  // silently.
  b.Static("New",
           [](const Color& topLeft, const Color& topRight, const Color& bottomLeft,
              const Color& bottomRight) {
             return VertexGradient{topLeft, topRight, bottomLeft, bottomRight};
           },
           {"topLeft", "topRight", "bottomLeft", "bottomRight"})
      .Field("topLeft", &VertexGradient::topLeft)
      .Field("topRight", &VertexGradient::topRight)
      .Field("bottomLeft", &VertexGradient::bottomLeft)
      .Field("bottomRight", &VertexGradient::bottomRight);
  return b;
}

// Starts from the binder of LangTextBase, so only what LangText adds or redefines is listed.
// Setting Lang runs SetLang and changes the shown text at once, while setting textStyle only
// stores the value and affects later copies to the child. SetText is bound twice, with and without
// showLang, because a member pointer does not carry the C++ default argument. The text measuring
// calls and SetDexColor take a std::string, which owns the characters while the string_view member
// reads them.
ClassBinder<LangText> LangTextLuaBinder() {
  using L = LangText;
  using S = L::TextStyle;
  ClassBinder<L> b("LangText");
  b.Base(LangTextBaseLuaBinder())
      .Enum<S>("TextStyle", {{"Medium", S::Medium},
                             {"Bold", S::Bold},
                             {"Black", S::Black},
                             {"MediumOutLine", S::MediumOutLine},
                             {"BoldOutLine", S::BoldOutLine},
                             {"BlackOutLine", S::BlackOutLine},
                             {"MediumShadow", S::MediumShadow},
                             {"BoldShadow", S::BoldShadow},
                             {"BlackShadow", S::BlackShadow}})
      .Property("Lang", &L::GetLang, &L::SetLang)
      .Property("textStyle", &L::GetTextStyle, &L::SetTextStyle)
      // The ids the text came from are not read: any value will do.
      .Method("SetText",
              [](L& t, const Str& value, const Platform::Lua::LuaRef&) { t.SetText(value); },
              {"value", "showLang"})
      .Method("SetText", [](L& t, const Str& value) { t.SetText(value); }, {"value"})
      .Method("SetNum", &L::SetNum, {"num"})
      .Method("SetCurrencyNum", &L::SetCurrencyNum, {"num"})
      .Method("SetPicText", &L::SetPicText, {"v", "key", "useSymbol"})
      .Method("ShowPicText_Symbo", &L::ShowPicText_Symbo, {"value", "fontKey", "useSymbol"})
      .Method("GetPicText_Symbo", &L::GetPicText_Symbo, {"value", "fontKey"})
      .Method("SetGrayText", &L::SetGrayText, {"value"})
      .Method("SetDexColor", [](L& t, const std::string& dex) { t.SetDexColor(dex); }, {"dex"})
      .Method("ChangeVerticalColor", &L::ChangeVerticalColor, {"topColor", "bottomColor"})
      .Method("ChangeFourColor", &L::ChangeFourColor,
              {"topColor", "top_right", "bottom_left", "bottom_right"})
      .Method("ChangeVerticalColorByColor", &L::ChangeVerticalColorByColor,
              {"top_r", "top_g", "top_b", "top_a", "bottom_r", "bottom_g", "bottom_b", "bottom_a"})
      .Method("ChangeChildText", &L::ChangeChildText, {"str"})
      .Method("CheckChildTxt", &L::CheckChildTxt)
      .Method("ChangeChildColor", &L::ChangeChildColor,
              {"color_r", "color_g", "color_b", "color_a"})
      .Method("ChangeChildVerticalColor", &L::ChangeChildVerticalColor, {"colors"})
      .Method("SetFont", &L::SetFont, {"weight"})
      .Method("ChangeFontSize", &L::ChangeFontSize, {"size"})
      .Method("ChangeFontSizeAuto", &L::ChangeFontSizeAuto, {"minSize", "maxSize"})
      .Method("SetMargin",
              [](L& t, float left, float top, float right, float bottom) {
                // The four floats pick LangText's own overload. A plain member pointer would be
                // ambiguous, since the header also brings in RichText's SetMargin under the same
                // name.
                t.SetMargin(left, top, right, bottom);
              },
              {"left", "top", "right", "bottom"})
      .Method("GetPreferredTextWidth",
              [](const L& t, const std::string& text) { return t.GetPreferredTextWidth(text); },
              {"text"})
      .Method("GetPreferredTextHeight",
              [](const L& t, const std::string& text) { return t.GetPreferredTextHeight(text); },
              {"text"})
      .Method("GetPreferredTextSize",
              [](const L& t, const std::string& text) { return t.GetPreferredTextSize(text); },
              {"text"})
      .Method("ShowPicText", &L::ShowPicText, {"num", "symbo", "useAdd"})
      .Method("SetMedium", &L::SetMedium)
      .Method("SetBold", &L::SetBold)
      .Method("SetBlack", &L::SetBlack)
      // The graphic helpers that every label class of the scripts carries.
      .Extension("SetDisable",
                 [](Platform::Engine::Graphic& g, bool disable) {
                   // Works on the label through its Graphic base; the behaviour lives in
                   // TransformHelper, so LangText needs no member of this name.
                   TransformHelper::SetDisable(g, disable);
                 },
                 {"disable"})
      .Extension(
          "ShowOutline",
          [](Platform::Engine::Graphic& g, bool show) { TransformHelper::ShowOutline(g, show); },
          {"show"});
  return b;
}

}  // namespace

// Passes functions rather than finished binders, so the registry decides when each class
// description is built. A new type for scripts needs its own builder and a line here.
void RegisterLangTextLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Scripts need this type to make the argument of ChangeChildVerticalColor.
  registry.AddBinder("engine: vertex gradient", "", &LangTextLuaGradientBinder);
  registry.AddBinder("LangText", &LangTextLuaBinder);
}
