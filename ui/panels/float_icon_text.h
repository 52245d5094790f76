#pragma once

// FloatIconText and FloatDungeonText: floats of their own kind that the
// form manager shows one at a time (UIManager::ShowFloat). Both play the
// same fade-in, rise-and-fade-out (FloatFadeRise): held for the first
// second, off after 1.8 s. FloatDungeonText::Show does nothing.
//
// Threading: main thread only.

#include <string>

#include "base/lang/str.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"
#include "ui/panels/float_base.h"
#include "ui/panels/float_parts_internal.h"

class LangText;

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
class Image;
class SceneObject;
}  // namespace Platform::Engine

// What both kinds animate, and their Play. The canvas group is the
// object's own (added when missing); the tweens die with the component.
class FloatFadeRise : public FloatBase {
 public:
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  Platform::Engine::TweenHandle fadeTweener1;
  Platform::Engine::TweenHandle fadeTweener2;
  Platform::Engine::TweenHandle moveTweener;

  Platform::Engine::Routine Play() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class FloatIconText : public FloatFadeRise, public Platform::Engine::IDescribedComponent {
 public:
  static constexpr const char* kKind = "FloatIconText";

  // Editor fields, bound as paths: { "image": "Icon", "text": "Text" }.
  Platform::Engine::Handle<Platform::Engine::Image> image;
  Platform::Engine::Handle<LangText> text;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Asks for a float of the kind "FloatIconText": the text of `lang` when
  // `str` is empty, else `str`; the image shown iff `path` is not empty
  // (no sprite is loaded).
  static void Show(int32_t lang, const CommonLang::Str& str, const std::string& path);

  void ApplyParams(const nlohmann::json& params) override;
  // Binds the editor fields from their paths (see FloatParts::PartPaths).
  void BindParts();

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  FloatParts::PartPaths mPartPaths;
};

class FloatDungeonText : public FloatFadeRise, public Platform::Engine::IDescribedComponent {
 public:
  // Editor fields, bound as paths: "image", "title", "desc", "descObj".
  Platform::Engine::Handle<Platform::Engine::Image> image;
  Platform::Engine::Handle<LangText> title;
  Platform::Engine::Handle<LangText> desc;
  Platform::Engine::Handle<Platform::Engine::SceneObject> descObj;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Fills nothing.
  static void Show(const CommonLang::Str& title, const CommonLang::Str& desc, const CommonLang::Str& iconPath) {
    (void)title, (void)desc, (void)iconPath;
  }

  void ApplyParams(const nlohmann::json& params) override;
  void BindParts();

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  FloatParts::PartPaths mPartPaths;
};
