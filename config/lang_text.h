#pragma once

// LangText: the text label of the client's screens. It shows the text of a
// language id (the scripts' ConfigTools::GetLanguageValue), numbers in the
// game's formats, numbers drawn as sprite digits of a picture font, a gray
// variant and colour gradients, and copies its text and colours onto its
// child label "ChildText", which draws the outline or shadow of its style.
//
// Language ids (Lang): 0 leaves the text alone; an id outside 10000-99999,
// 1000000-9999999 and 100000000-999999999 shows "N/A"; a valid id shows
// the hook's text, and leaves the text alone while the hook is unset.
//
// What the child label gets (looked up by name on first use and kept):
//   SetText                                      always the same text
//   SetNum, SetCurrencyNum, SetGray, CancelGray,
//   SetGrayText                                  the text, styles 3 to 8
//   SetDexColor, ChangeVerticalColorByColor      the colour or gradient,
//                                                styles 0 to 5
//   ChangeVerticalColor, ChangeFourColor         the gradient, every style
//
// Colour texts are six hex digits, "#" optional (Fun::GetColor; a bad one
// throws CommonLang::FormatException); for a gradient corner an empty or
// absent text is transparent black.
//
// Sprite digits: each UTF-16 unit of the text, mapped for the font ("."
// "D", "/" ".", ":" "L", 万 "W", 亿 "Y", 億 "I", 兆 "Z", 萬 "U"), becomes
// "<sprite=N>" with N its glyph index in the font key of the shared usage
// component (0 for a character the font lacks); a key it does not hold, or
// no component at all, drops every character.
//
// Life cycle: Awake shows the stored language id again, so a copy of a
// template shows its id's text from the start; Start writes "自动替换字体"
// to the error log while the font is the text package's default (the label
// keeps working); OnDestroy gives back what the label's own loader holds.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "game_utils/lang_text_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/rich_text.h"

class AssetLoader;
namespace Platform::Engine {
class ComponentRegistry;
}

class LangText : public LangTextBase {
 public:
  // Styles 3 to 5 draw an outline, 6 to 8 a shadow, through the child.
  enum class TextStyle : int32_t {
    Medium = 0,
    Bold = 1,
    Black = 2,
    MediumOutLine = 3,
    BoldOutLine = 4,
    BlackOutLine = 5,
    MediumShadow = 6,
    BoldShadow = 7,
    BlackShadow = 8,
  };

  using LangIds = CommonLang::Ref<CommonLang::List<int32_t>>;

  static constexpr std::string_view kChildName = "ChildText";
  static constexpr std::string_view kNoText = "N/A";
  static constexpr std::string_view kDefaultFontError = "自动替换字体";

  // Registers the component type ("LangText", short and full name).
  // REQUIRES: the utilities' components are registered (its base).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  LangText();
  ~LangText() override;

  int32_t GetLang() const noexcept { return m_Lang; }
  // Stores `id` and shows its text (see the top comment).
  void SetLang(int32_t id);
  TextStyle GetTextStyle() const noexcept { return textStyle; }
  void SetTextStyle(TextStyle style) noexcept { textStyle = style; }

  // Shows `value` (null shows nothing) here and on the child. `showLang`,
  // the ids the text came from, is not read.
  virtual void SetText(const CommonLang::Str& value, const LangIds& showLang = nullptr);
  virtual void SetNum(int64_t num);
  void SetCurrencyNum(int64_t num);

  // "+" in front of a number above 0 when `useSymbol`, as sprite digits of
  // `key`; nothing at all for an empty or absent key.
  void SetPicText(int32_t v, const CommonLang::Str& key, bool useSymbol);
  void ShowPicText_Symbo(const CommonLang::Str& value, const CommonLang::Str& fontKey,
                         bool useSymbol);
  // The sprite-digit text of `value` (absent reads as empty).
  std::string GetPicText_Symbo(const CommonLang::Str& value, const CommonLang::Str& fontKey);

  void SetGray() override;
  void CancelGray() override;
  // Shows the gray tag followed by `value`.
  void SetGrayText(const CommonLang::Str& value);

  void SetDexColor(std::string_view dex);
  void ChangeVerticalColor(const CommonLang::Str& topColor, const CommonLang::Str& bottomColor);
  void ChangeFourColor(const CommonLang::Str& topColor, const CommonLang::Str& top_right,
                       const CommonLang::Str& bottom_left, const CommonLang::Str& bottom_right);
  void ChangeVerticalColorByColor(float top_r, float top_g, float top_b, float top_a,
                                  float bottom_r, float bottom_g, float bottom_b, float bottom_a);

  // The child label; each does nothing without one.
  void ChangeChildText(const CommonLang::Str& str);
  // True iff the object has a direct child named "ChildText".
  bool CheckChildTxt() const;
  void ChangeChildColor(float color_r, float color_g, float color_b, float color_a);
  void ChangeChildVerticalColor(const Platform::Engine::VertexGradient& colors);

  void SetFont(int32_t weight);
  void ChangeFontSize(int32_t size);
  void ChangeFontSizeAuto(float minSize, float maxSize);
  using RichText::SetMargin;
  void SetMargin(float left, float top, float right, float bottom);

  float GetPreferredTextWidth(std::string_view text) const;
  float GetPreferredTextHeight(std::string_view text) const;
  Platform::Engine::Vector2 GetPreferredTextSize(std::string_view text) const;

  // These do nothing.
  void ShowPicText(int64_t /*num*/, const CommonLang::Str& /*symbo*/, bool /*useAdd*/) {}
  void SetMedium() {}
  void SetBold() {}
  void SetBlack() {}

  // The label's own loader, made on first use; given back on destruction.
  AssetLoader& GetAssetLoader();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  bool CopiesTextToChild() const noexcept;
  bool CopiesColourToChild() const noexcept;
  // Sets the text without touching the child.
  void ShowOwn(std::string text);
  // The child label, looked up while none is kept; null without one.
  LangText* Child();
  void SetGradient(const Platform::Engine::VertexGradient& gradient, bool toChild);

  int32_t m_Lang = 0;
  TextStyle textStyle = TextStyle::Medium;
  Platform::Engine::Handle<LangText> childText;
  std::unique_ptr<AssetLoader> assetLoader;
  std::string stringBuilder;
  std::u16string vStr;
  std::string picStr;
};

// Binds a member of a config enumeration to the language id of its display
// text; 0 for a member without one.
struct LanguageAttribute {
  explicit LanguageAttribute(int32_t id) : languageID(id) {}
  int32_t languageID;
};
