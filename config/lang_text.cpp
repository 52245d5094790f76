/*
 * Drives a text label and mirrors what it shows onto a child label found by name. Text from ids,
 * numbers and sprite digits ends in ShowOwn, which writes this label alone; ChangeChildText then
 * passes it on, unconditionally from SetText and by textStyle for numbers and gray text. Colours
 * take a similar path through SetColor or SetGradient. The child is itself a LangText, so its
 * SetText forwards again to a child of its own. Awake replays the stored id.
 */
#include "config/lang_text.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "base/lang/utf.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::VertexGradient;

// One tag such as "<sprite=12>" takes 11 bytes, so 1024 holds 93 of them before the buffer has to
// grow.
constexpr size_t kLangTextBuilderCapacity = 1024;

// Accepts ids of exactly 5, 7 or 9 digits. 123456 has six and fails, as do 0 and negative ids;
// SetLang handles 0 before it asks.
bool LangTextIdInRange(int32_t id) {
  return (id >= 10000 && id <= 99999) || (id >= 1000000 && id <= 9999999) ||
         (id >= 100000000 && id <= 999999999);
}

// What a sprite font lists for a character it draws as another; every
// other character stands for itself.
constexpr std::array<std::pair<char16_t, char16_t>, 8> kLangTextSpriteChars = {{
    {u'.', u'D'},
    {u'/', u'.'},
    {u':', u'L'},
    {u'\u4E07', u'W'},  // 万
    {u'\u4EBF', u'Y'},  // 亿
    {u'\u5104', u'I'},  // 億
    {u'\u5146', u'Z'},  // 兆
    {u'\u842C', u'U'},  // 萬
}};

// Maps once and does not feed the result back: "/" becomes "." and stays so, although "." itself
// maps to "D".
char16_t LangTextSpriteChar(char16_t c) {
  for (const auto& [from, to] : kLangTextSpriteChars)
    if (c == from) return to;
  return c;
}

// A gradient corner: transparent black for an empty or absent text.
Color LangTextCornerColor(const CommonLang::Str& text) {
  // Returning here keeps an empty text away from Fun::GetColor, which throws on text it cannot
  // parse.
  if (text.empty()) return {0, 0, 0, 0};
  return Fun::GetColor(text.view());
}

}  // namespace

void LangText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<LangText, LangTextBase>("LangText", "LangText");
}

LangText::LangText() {
  stringBuilder.reserve(kLangTextBuilderCapacity);
}

// Defined here, where AssetLoader is complete; the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
LangText::~LangText() = default;

void LangText::SetLang(int32_t id) {
  // Stored before any check, so GetLang reports even an id that is out of range or has no text
  // yet, and Awake can try it again.
  m_Lang = id;
  if (id == 0) return;
  // Tested ahead of the hook, so a bad id shows kNoText even while no hook is set.
  if (!LangTextIdInRange(id)) {
    SetText(CommonLang::Str(kNoText));
    return;
  }
  if (!ConfigToolsHooks::GetLanguageValue) return;
  SetText(ConfigToolsHooks::GetLanguageValue(id),
          std::make_shared<CommonLang::List<int32_t>>(std::initializer_list<int32_t>{id}));
}

void LangText::SetText(const CommonLang::Str& value, const LangIds& /*showLang*/) {
  ShowOwn(value.str());
  // No style check here: the child gets the text in every style, unlike the number and gray
  // setters.
  ChangeChildText(value);
}

void LangText::SetNum(int64_t num) {
  ShowOwn(FormatTools::formatNumValue(num, true));
  // Reads the text back from the label, so the child gets the formatted digits without a second
  // formatting pass.
  if (CopiesTextToChild()) ChangeChildText(GetText());
}

void LangText::SetCurrencyNum(int64_t num) {
  ShowOwn(FormatTools::formatCurrencyNumValue(num));
  if (CopiesTextToChild()) ChangeChildText(GetText());
}

void LangText::SetPicText(int32_t v, const CommonLang::Str& key, bool useSymbol) {
  if (key.empty()) return;
  picStr.clear();
  // Only the plus needs adding, since to_string writes the minus itself: with useSymbol, 5 gives
  // "+5", 0 gives "0" and -5 gives "-5".
  if (v > 0 && useSymbol) picStr.push_back('+');
  picStr += std::to_string(v);
  ShowPicText_Symbo(picStr, key, useSymbol);
}

void LangText::ShowPicText_Symbo(const CommonLang::Str& value, const CommonLang::Str& fontKey,
                                 bool /*useSymbol*/) {
  SetText(GetPicText_Symbo(value, fontKey));
}

std::string LangText::GetPicText_Symbo(const CommonLang::Str& value,
                                       const CommonLang::Str& fontKey) {
  stringBuilder.clear();
  // Works on UTF-16 units because the substitution table is keyed by char16_t; a UTF-8 byte loop
  // would split characters such as 万.
  vStr = CommonLang::Utf8ToUtf16(value.view());
  GameUsedResComp* const fonts = GameUsedResComp::Current();
  for (const char16_t c : vStr) {
    // The font is asked for the substitute, not the original: for "1.5" it looks up "1", "D" and
    // "5". Without a usage component each index is -1, so the result is empty.
    const int32_t index =
        fonts != nullptr ? fonts->GetCharIndex(fontKey.view(), LangTextSpriteChar(c)) : -1;
    if (index < 0) continue;
    stringBuilder += "<sprite=";
    stringBuilder += std::to_string(index);
    stringBuilder += '>';
  }
  // Returns a copy; the member stays behind as the buffer for the next call, which clears it
  // first.
  return stringBuilder;
}

void LangText::SetGray() {
  LangTextBase::SetGray();
  // Runs after the base call so that the child copies the text as the base left it.
  if (CopiesTextToChild()) ChangeChildText(GetText());
}

void LangText::CancelGray() {
  LangTextBase::CancelGray();
  if (CopiesTextToChild()) ChangeChildText(GetText());
}

void LangText::SetGrayText(const CommonLang::Str& value) {
  ShowOwn(std::string(kGrayTag) + value.str());
  if (CopiesTextToChild()) ChangeChildText(GetText());
}

void LangText::SetDexColor(std::string_view dex) {
  const Color color = Fun::GetColor(dex);
  // The colour is parsed before anything is set, so a bad text throws with both labels unchanged.
  SetColor(color);
  if (CopiesColourToChild()) ChangeChildColor(color.r, color.g, color.b, color.a);
}

void LangText::ChangeVerticalColor(const CommonLang::Str& topColor,
                                   const CommonLang::Str& bottomColor) {
  const Color top = LangTextCornerColor(topColor);
  const Color bottom = LangTextCornerColor(bottomColor);
  // Corners go in the order top left, top right, bottom left, bottom right, so each colour fills
  // one whole edge. The true sends the gradient to the child in every style.
  SetGradient({top, top, bottom, bottom}, true);
}

void LangText::ChangeFourColor(const CommonLang::Str& topColor, const CommonLang::Str& top_right,
                               const CommonLang::Str& bottom_left,
                               const CommonLang::Str& bottom_right) {
  SetGradient({LangTextCornerColor(topColor), LangTextCornerColor(top_right),
               LangTextCornerColor(bottom_left), LangTextCornerColor(bottom_right)},
              true);
}

void LangText::ChangeVerticalColorByColor(float top_r, float top_g, float top_b, float top_a,
                                          float bottom_r, float bottom_g, float bottom_b,
                                          float bottom_a) {
  const Color top{top_r, top_g, top_b, top_a};
  const Color bottom{bottom_r, bottom_g, bottom_b, bottom_a};
  // Unlike ChangeVerticalColor, the child follows only in styles 0 to 5; a shadow style keeps the
  // child's own gradient.
  SetGradient({top, top, bottom, bottom}, CopiesColourToChild());
}

void LangText::ChangeChildText(const CommonLang::Str& str) {
  if (LangText* const child = Child()) child->SetText(str);
}

bool LangText::CheckChildTxt() const {
  return static_cast<bool>(GetTransform().Find(kChildName));
}

void LangText::ChangeChildColor(float color_r, float color_g, float color_b, float color_a) {
  if (LangText* const child = Child()) child->SetColor({color_r, color_g, color_b, color_a});
}

void LangText::ChangeChildVerticalColor(const VertexGradient& colors) {
  if (LangText* const child = Child()) child->SetColorGradient(colors);
}

void LangText::SetFont(int32_t weight) {
  SetFontWeight(weight);
}

void LangText::ChangeFontSize(int32_t size) {
  SetFontSize(size);
}

void LangText::ChangeFontSizeAuto(float minSize, float maxSize) {
  SetFontSizeMin(minSize);
  SetFontSizeMax(maxSize);
}

void LangText::SetMargin(float left, float top, float right, float bottom) {
  // Building a Vector4 selects the overload inherited from RichText; passing the four floats on
  // would call this method again.
  SetMargin(Platform::Engine::Vector4{left, top, right, bottom});
}

float LangText::GetPreferredTextWidth(std::string_view text) const {
  return GetPreferredValues(text).x;
}

float LangText::GetPreferredTextHeight(std::string_view text) const {
  return GetPreferredValues(text).y;
}

Platform::Engine::Vector2 LangText::GetPreferredTextSize(std::string_view text) const {
  return GetPreferredValues(text);
}

AssetLoader& LangText::GetAssetLoader() {
  if (assetLoader == nullptr) assetLoader = std::make_unique<AssetLoader>();
  return *assetLoader;
}

void LangText::Awake() {
  LangTextBase::Awake();
  // With an id of 0 this changes nothing, so a text set in the template survives.
  SetLang(m_Lang);
}

void LangText::Start() {
  LangTextBase::Start();
  if (GetFontAsset() == DefaultFont()) Fun::LogErr(kDefaultFontError);
}

void LangText::OnDestroy() {
  LangTextBase::OnDestroy();
  if (assetLoader != nullptr) assetLoader->Destroy();
}

// Copies only the id and the style. The child handle and the loader stay with the original: a copy
// finds its own child and makes its own loader. `copy` must be a LangText, as the cast is
// unchecked.
void LangText::CloneInto(Platform::Engine::Component& copy) const {
  LangTextBase::CloneInto(copy);
  auto& other = static_cast<LangText&>(copy);
  other.m_Lang = m_Lang;
  other.textStyle = textStyle;
}

// True for outline and shadow styles, 3 to 8. Together with the colour test below, 0 to 2 copy
// colour only, 3 to 5 both, and 6 to 8 text only. Both rely on the numeric values of TextStyle.
bool LangText::CopiesTextToChild() const noexcept {
  const auto style = static_cast<int32_t>(textStyle);
  return style >= 3 && style <= 8;
}

bool LangText::CopiesColourToChild() const noexcept {
  const auto style = static_cast<int32_t>(textStyle);
  return style >= 0 && style <= 5;
}

void LangText::ShowOwn(std::string text) {
  // The qualified call skips LangText's own virtual SetText, which would also write to the child.
  Text::SetText(std::move(text));
}

// Keeps a found child but not a miss, so a label without one searches by name at each call and
// picks up a child added later. An object of that name without a LangText component also gives
// null.
LangText* LangText::Child() {
  if (LangText* const kept = childText.Get()) return kept;
  const Platform::Engine::Handle<Platform::Engine::Transform> child =
      GetTransform().Find(kChildName);
  if (!child) return nullptr;
  childText = child->GetSceneObject().GetComponent<LangText>();
  return childText.Get();
}

void LangText::SetGradient(const VertexGradient& gradient, bool toChild) {
  SetColorGradient(gradient);
  if (toChild) ChangeChildVerticalColor(gradient);
}
