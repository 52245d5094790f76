#pragma once

// MenusAnimationTools: makes a column of menu items appear one after
// another and leave again in reverse order. Each item moves only its
// local y, in three phases: a staggered first move that also serves as
// its delay, a fade of its own canvas group with a move to a dip offset,
// and a settle. An optional canvas group of the whole menu fades
// alongside. The script layer fills the lists and calls the operations.
//
// A show or a hide is one pass over the items appended at its start; its
// finish (playFinishCallback, as it stands then) runs once, when the last
// of the pass's items to end has ended: in a show the item with the
// highest index, in a hide item 0 (the hide's items leave from the last
// one up, so the first one ends last). Per-item callbacks are looked up by
// index when due and skipped when the index is no longer in its list.
// Nothing stops a pass but ResetMenus, which kills only the four tweens
// the component still holds.
//
// An item index without a `menus` entry moves with offsets 0; the gap is
// logged.
//
// Params: "intervalTime", "waitTitleTime", "playTime_2", "playTime_3"
// (seconds) and "menus", a list of {"InitY", "DownY"}.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game_utils/c_vector.h"
#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class CanvasGroup;
class Transform;
}  // namespace Platform::Engine

class MenusAnimationTools : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  using Action = std::function<void()>;

  // One item's offsets from its rest height.
  struct MenuAniData {
    float InitY = 0;  // where a show starts and a hide ends
    float DownY = 0;  // the dip both pass through
  };

  float intervalTime = 0.05f;   // stagger between two items
  float waitTitleTime = 0.1f;   // delay of the first item
  float playTime_1 = 0.1f;      // the delay of the item started last
  float playTime_2 = 0.1f;      // show phase 2, hide phase 3
  float playTime_3 = 0.1f;      // show phase 3, hide phase 2
  std::vector<MenuAniData> menus;
  // The appended items; the four lists always have one length.
  std::vector<Platform::Engine::Handle<Platform::Engine::Transform>> targets;
  std::vector<CVector2> targetPos;  // rest positions (local x, y)
  std::vector<Action> updateCallbacks;
  std::vector<Action> finishCallbacks;
  // The move of each phase started last, of whichever item.
  Platform::Engine::TweenHandle tweener_1;
  Platform::Engine::TweenHandle tweener_2;
  Platform::Engine::TweenHandle tweener_3;
  Platform::Engine::TweenHandle tweener_Fade;  // the menu's fade
  float fadeTime = 0;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> menusCanvasGroup;
  Action playFinishCallback;

  // Kills the four held tweens and empties the item lists; `menus`, the
  // menu's canvas group and its finish callback stay.
  void ResetMenus();
  // Appends an item with its rest position and callbacks (either may be
  // empty), and puts it at (targetPosX, targetPosY, 0) at once.
  void AppendMenusItem(Platform::Engine::Transform* targetTrans, float targetPosX, float targetPosY,
                       Action updateAction, Action finishAction);
  void AppendMenusPanel(Platform::Engine::CanvasGroup* menusPanel);
  void SetPlayFinishCallback(Action finishCallback);
  // Shows the menu and keeps `finishCallback` as its finish; with no items
  // nothing happens and the callback is not kept.
  void PlayShow(Action finishCallback);
  // Hides the menu with the finish callback set now.
  void PlayHide();

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  // A show's or hide's count of items still under way.
  struct Pass {
    size_t running = 0;
  };
  // What the phases of one item's move need.
  struct ItemRun {
    size_t index = 0;
    bool show = true;
    float y = 0;  // rest height
    MenuAniData offsets;
    Platform::Engine::Handle<Platform::Engine::Transform> item;
    Platform::Engine::Handle<Platform::Engine::CanvasGroup> group;
    std::shared_ptr<Pass> pass;
  };

  // Starts the show or hide of item `index` of `count`; false when its
  // object is gone.
  bool StartItem(size_t index, size_t count, bool show, const std::shared_ptr<Pass>& pass);
  // Starts phase `phase` (1 to 3) of `run`; the next follows its end.
  void StartPhase(const ItemRun& run, int32_t phase);
  // The offsets of item `index`; zeros, logged, without an entry.
  MenuAniData OffsetsOf(size_t index) const;
  // Runs updateCallbacks[index] on every step of `move` when it is set now.
  void FollowUpdates(const Platform::Engine::TweenHandle& move, size_t index) const;
  // Item `index` of `pass` has ended.
  void ItemEnded(size_t index, const std::shared_ptr<Pass>& pass);
  // Fades the menu's canvas group, when there is one, from `from` to `to`.
  void FadeMenu(size_t count, float from, float to);
};
