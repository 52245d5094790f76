#pragma once

// CommonItemHelper: sizes a common item icon and its count label by a size
// class of the constant table's ItemSizeType rows: the icon scales by the
// class, the count keeps its on-screen size and takes the class's font size
// and height. Children: "container" and "container/CountText" (with an
// optional "ChildText" label under it).
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LangText;
namespace Platform::Engine {
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class CommonItemHelper : public Platform::Engine::Behaviour {
 public:
  Platform::Engine::Handle<Platform::Engine::Transform> itemContainer;
  Platform::Engine::Handle<Platform::Engine::RectTransform> numTrans;
  Platform::Engine::Handle<LangText> numTxt;

  void InitTrans();
  // Nothing for a class the table does not list.
  void ChangeScale(int32_t index);

 protected:
  void Awake() override { InitTrans(); }
};
