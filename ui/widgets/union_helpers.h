#pragma once

// The union pieces of a player's card: UnionFlagHelper (a tinted mark on
// its background), UnionNameHelper ("[short] name", or the no-union text)
// and UnionPosTagHelper (the position tag image).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/ports/ui_base.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class AssetLoader;
class LangText;

namespace Platform::Engine {
class Image;
}

class UnionFlagHelper : public UIBase {
 public:
  // The mark's sprite through this panel and its tint; the background
  // stays (`markColor` is not read).
  void ChangeShow(const std::string& iconPath, const Platform::Engine::Color& iconColor,
                  const Platform::Engine::Color& markColor);
  // Background and mark (at its sprite's own size) through `uIBase`, this
  // panel when null; then the tint.
  void ChangeShow(const std::string& iconPath, const Platform::Engine::Color& iconColor, const std::string& bgPath,
                  UIBase* uIBase);
  // The same through `assetLoader`, this panel when null.
  void ChangeShow(const std::string& iconPath, const Platform::Engine::Color& iconColor, const std::string& bgPath,
                  const std::shared_ptr<AssetLoader>& assetLoader);

  Platform::Engine::Handle<Platform::Engine::Image> _markBg;
  Platform::Engine::Handle<Platform::Engine::Image> _markIcon;

 private:
  template <class Load>
  void ShowWith(const std::string& iconPath, const Platform::Engine::Color& iconColor, const std::string& bgPath,
                Load load);
};

class UnionNameHelper : public Platform::Engine::Behaviour {
 public:
  // Shown without a union.
  static constexpr int32_t kNoUnionLang = 910030291;

  void ChangeName(bool hadUnion, const std::string& mName, const std::string& sName);
  // "[" + sName + "] " + mName.
  static std::string UnionName(const std::string& mName, const std::string& sName);

  Platform::Engine::Handle<LangText> _name;

 protected:
  void Awake() override;
};

class UnionPosTagHelper : public Platform::Engine::Behaviour {
 public:
  void ChangeShow(bool isLeader, const std::string& bgSprite, const std::string& posSprite);
  void ChangeShow(const std::string& iconPath, UIBase* uIBase);
  void ChangeShow(const std::string& iconPath, const std::shared_ptr<AssetLoader>& assetLoader);

  Platform::Engine::Handle<Platform::Engine::Image> iconImg;
};
