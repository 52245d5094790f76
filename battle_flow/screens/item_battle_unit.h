#pragma once

// Item_BattleUnit: one unit of a battle's unit list: icon, name and the HP
// and MP bars of a display wrapper, the bars following the unit every
// frame while one is set. The children "IconImg", "NameText", "HPSlider"
// and "MPSlider" are found when the component is created.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LangText;
class UnitDE;

namespace Platform::Engine {
class ComponentRegistry;
class Image;
class Slider;
}  // namespace Platform::Engine

class Item_BattleUnit : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The object's own active flag; hiding also clears the unit.
  bool Visible() const;
  void Visible(bool value);
  void SetUnitDE(const std::shared_ptr<::UnitDE>& unitDE);

  std::shared_ptr<::UnitDE> UnitDE;
  Platform::Engine::Handle<Platform::Engine::Image> _iconImg;
  Platform::Engine::Handle<LangText> _nameText;
  Platform::Engine::Handle<Platform::Engine::Slider> _hpSlider;
  Platform::Engine::Handle<Platform::Engine::Slider> _mpSlider;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool HasChildren() const;
  void FindChildren();
  void FollowUnit();
};
