#pragma once

// ButtonStyleHelper: dresses the common button. A size class picks the
// button's size and font size, a colour class its background sprite and
// its text and light colours; it also swaps the background for the gray
// sprite and back. The button's template has the children
// "Container/LineImg", "Container/LightImg", "Container/Text",
// "VerticalConsume/Text" and "HorizontalConsume/Text"; missing ones are
// skipped.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class Image;
class RectTransform;
}  // namespace Platform::Engine
class LangText;

class ButtonStyleHelper : public UIBase {
 public:
  static constexpr const char* kAtlasFolder = "UIAtlas/CommonUI/";

  // 0 full-screen large, 1 standard dialog, 2 medium, 3 small.
  int32_t scaleType = 1;
  // 0 yellow, 1 blue, 2 red, 3 gray.
  int32_t colorType = 0;
  std::vector<int32_t> btnWidths{380, 320, 260, 210};
  std::vector<int32_t> btnHeights{140, 120, 100, 90};
  std::vector<int32_t> textFontSizes{54, 44, 34, 34};
  std::vector<std::string> bgPaths{"Common_Btn_Yellow", "Common_Btn_Blue", "Common_Btn_Red", "Common_Btn_Grey"};
  std::vector<std::string> textColors{"#7F4328", "#30406D", "#6D3030", "#4E4E4E"};
  std::vector<std::string> lightColors{"#F3DD7D", "#73B2E3", "#E37373", "#AAAAAA"};
  Platform::Engine::Handle<Platform::Engine::Image> _bgImg;
  Platform::Engine::Handle<Platform::Engine::Image> _lineImg;
  Platform::Engine::Handle<Platform::Engine::Image> _lightImg;
  Platform::Engine::Handle<LangText> _btnText;
  std::vector<Platform::Engine::Handle<LangText>> textList;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _transRectTrans;
  bool isInitNode = false;
  int32_t spacing = 12;
  int32_t lightWidth = 80;
  float zoomIn = 1;
  Platform::Engine::Vector2 currentBtnSizeDelta;
  int32_t currentBtnTextFontSize = 0;
  std::string currentBtnBgPath;
  std::string currentBtnTextColor;
  std::string currentBtnLightColor;
  std::string btnImgGrayPath = "UIAtlas/CommonUI/Common_Btn_Grey";
  std::string btnImgGray = "Common_Btn_Grey";
  std::string btnImgFormer;
  bool onlyChangeImage = false;

  int32_t GetColorType() const noexcept { return colorType; }
  // Stores the class, then ResetParam and SetNativeSize.
  void SetColorTypeProperty(int32_t value);

  // Looks up the own rect and image and the children.
  void InitNode();
  // Chooses size, font size and colours of the classes; the children are
  // looked up first when that has not happened.
  void ResetParam();
  // Applies the chosen size, scales and colours.
  void SetNativeSize();
  // Applies the colour class `colorType`'s background (loaded through the
  // resource main instance's loader), text and light colours; sizes stay.
  // `uiBase` is not used.
  void SetColorType(int32_t colorType, UIBase* uiBase);
  // Swaps `btnImg`'s sprite for the gray one (through this component's
  // loader) or back to the one shown before the first call.
  void SetButtonImageGray(bool isGray, Platform::Engine::Image* btnImg);
  void SetOnlyChangeImage(bool status) noexcept { onlyChangeImage = status; }

 protected:
  void OnCreate() override;

 private:
  // The class's entry of `list`; a class outside the tables gives the
  // value type's default, so a script's stray number never reads past them.
  template <class T>
  static T StyleEntry(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : T{};
  }
};
