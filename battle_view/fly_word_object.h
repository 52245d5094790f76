#pragma once

// FlyWordObject: one floating word the script layer builds: a text that
// plays a one-shot animation and reports when it is done. When created it
// keeps the animator's first state (full-path hash) and switches the
// animator off; Play runs that state once from the start.
//
// Finishing: with a finish action set the action runs with isAlive true and
// the object stays for reuse; without one the object is destroyed. An
// object disabled while playing is destroyed and reports isAlive false.
// An action that throws is logged.
//
// The text and the animator are the object's own, else its first child's
// that has one.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class LangText;
enum class FlyTextStyle : int32_t;

namespace Platform::Assets {
class SpriteFont;
}
namespace Platform::Engine {
class Animator;
class ComponentRegistry;
}  // namespace Platform::Engine

class FlyWordObject : public Platform::Engine::Behaviour {
 public:
  using HandlerPlayFinished = std::function<void(FlyWordObject* flyWordObject, bool isAlive)>;

  // Registers the component type ("FlyWordObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The object's name.
  const std::string& Name() const { return GetName(); }

  // Switches the animator off and forgets the finish action.
  void Clear();
  void SetPlayFinishedAction(HandlerPlayFinished action) { playFinishedAction = std::move(action); }
  void SetSpriteAsset(std::shared_ptr<Platform::Assets::SpriteFont> picAsset);
  // The number as picture digits of `picNumKey`, "+" before a positive one.
  void SetNumText(int64_t num);
  void SetTextInfo(const CommonLang::Str& word);
  void SetTextColor(const Platform::Engine::Color& color);
  // A vertical gradient, top colour then bottom colour.
  void SetTextColor(const Platform::Engine::Color& colorU, const Platform::Engine::Color& colorD);
  void Play();
  void Stop();

  Platform::Engine::Handle<LangText> Text;
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  int32_t AnimationName = 0;
  HandlerPlayFinished playFinishedAction;
  CommonLang::Str picNumKey{""};
  CommonLang::Str Key;
  std::shared_ptr<Platform::Assets::SpriteFont> spriteAsset;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Runs the finish action with `isAlive`, or destroys the object.
  void Finish(bool isAlive);
};

// A styled fly text the script layer may build words from: its text, its
// motion style, and one call that sets both with the text's colour.
class IFlyTextWord {
 public:
  virtual ~IFlyTextWord() = default;
  virtual Platform::Engine::Handle<::LangText> LangText() const = 0;
  virtual FlyTextStyle Style() const = 0;
  virtual void SetWord(FlyTextStyle style, const CommonLang::Str& word, float r, float g, float b, float a) = 0;
};

// The two styled texts behave alike; the text is the object's own.
class FlyBaseTextWord : public Platform::Engine::Behaviour, public IFlyTextWord {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  Platform::Engine::Handle<::LangText> LangText() const override { return langText; }
  FlyTextStyle Style() const override { return style; }
  void SetWord(FlyTextStyle style, const CommonLang::Str& word, float r, float g, float b, float a) override;

  Platform::Engine::Handle<::LangText> langText;
  FlyTextStyle style{};

 protected:
  void Awake() override;
};

class FlyUDTextWord : public FlyBaseTextWord {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
};
