/*
 * Shows a long list with a small pool of item objects: position i in m_itemList stands for line
 * m_headIndex + i, and layout, refills and recycling all work from that pairing. Set stores the
 * template, hook and sizes, SetDataCount turns a count into lines and a content length, and
 * UpdateContent then fills the pool from the head line on. Scrolling a vertical list reaches
 * OnValueChanged, which carries items from one end to the other and shifts head and tail with
 * them. The reloading flag shuts that handler off during a reload, and m_reloadGeneration decides
 * which reload may clear the flag.
 */
#include "game_utils/un_change_size_infinity_scroll.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "platform/engine/described_params.h"
#include "platform/engine/layout.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/tween.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector2;

// Larger than any real child index; MoveItemToEnd passes it to ask for the last place among the
// siblings.
constexpr int32_t kScrollListLastSibling = std::numeric_limits<int32_t>::max();

// Clears the reloading flag when a reload ends, also by an exception of a
// hook; an async reload's guard acts only while its reload is the latest.
class ScrollListReloadGuard {
 public:
  // The latest generation is held by reference and the guard's own by value, so the destructor
  // compares against the counter as it stands at that moment.
  ScrollListReloadGuard(bool& reloading, const int64_t& latest, int64_t generation) noexcept
      : mReloading(reloading), mLatest(latest), mGeneration(generation) {}
  // A copy would clear the flag a second time, possibly while the reload is still running.
  ScrollListReloadGuard(const ScrollListReloadGuard&) = delete;
  ScrollListReloadGuard& operator=(const ScrollListReloadGuard&) = delete;
  ~ScrollListReloadGuard() {
    // If reload 5 is dropped for reload 6, the guard of 5 finds 6 here and leaves the flag to the
    // newer reload.
    if (mLatest == mGeneration) mReloading = false;
  }

 private:
  bool& mReloading;
  const int64_t& mLatest;
  int64_t mGeneration;
};

// Whole steps that fit the view plus a margin: a view of 600 with a step of 120 and a margin of 4
// gives 5 + 4 = 9. The limit is tested by subtraction, so the addition can't overflow and stops at
// the largest int32_t.
int32_t ScrollListPoolSize(float viewSize, float step, int32_t margin) {
  const int32_t fit = CommonLang::SaturateCast<int32_t>(std::floor(viewSize / step));
  return fit > std::numeric_limits<int32_t>::max() - margin ? std::numeric_limits<int32_t>::max()
                                                            : fit + margin;
}

}  // namespace

// May be the first use of the list, so it can throw as EnsureCreated does.
UnChangeSizeInfinityScroll::ScrollRect* UnChangeSizeInfinityScroll::ScrollView() {
  EnsureCreated();
  return m_scrollView.Get();
}

// Runs its body once. m_created is set on the last line, so a throw from the checks above leaves
// the list uncreated and the next call tries again.
void UnChangeSizeInfinityScroll::EnsureCreated() {
  if (m_created) return;
  ScrollRect* scroll = GetSceneObject().GetComponent<ScrollRect>().Get();
  if (scroll == nullptr)
    throw CommonLang::InvalidOperationException(
        "UnChangeSizeInfinityScroll needs a ScrollRect on its object");
  auto* viewRect = dynamic_cast<RectTransform*>(&GetTransform());
  if (viewRect == nullptr)
    throw CommonLang::InvalidOperationException("UnChangeSizeInfinityScroll needs a UI object");
  m_headIndex = 0;
  m_tailIndex = 0;
  m_scrollView = HandleOf(scroll);
  m_scrollViewRect = HandleOf(viewRect);
  RectTransform* content = scroll->GetContent();
  if (content == nullptr) {
    const Handle<SceneObject> container =
        GetSceneObject().GetRuntime().CreateUIObject("Container", &GetTransform());
    content = dynamic_cast<RectTransform*>(&container->GetTransform());
    scroll->SetContent(content);
  }
  m_contentRect = HandleOf(content);
  m_content = Handle<Transform>(m_contentRect);
  // The listener holds a handle instead of this, so an event that arrives after the list is gone
  // finds null and does nothing.
  const Handle<UnChangeSizeInfinityScroll> self = HandleOf(this);
  m_valueChangedToken = scroll->OnValueChanged().AddListener([self](const Vector2&) {
    if (UnChangeSizeInfinityScroll* list = self.Get()) list->OnValueChanged();
  });
  // The axis comes from the scroll view, and horizontal wins when both are on. This replaces a
  // force given earlier through SetScrollForce; a view that scrolls neither way leaves it as it
  // was.
  if (scroll->IsHorizontal())
    m_scrollForce = ScrollForce_Horizontal;
  else if (scroll->IsVertical())
    m_scrollForce = ScrollForce_Vertical;
  m_created = true;
}

void UnChangeSizeInfinityScroll::OnEnable() {
  EnsureCreated();
}

// The scroll view is null here if the list was never created or the view went first; there is then
// no listener to remove.
void UnChangeSizeInfinityScroll::OnDestroy() {
  StopAutoTweener();
  if (ScrollRect* scroll = m_scrollView.Get())
    scroll->OnValueChanged().RemoveListener(m_valueChangedToken);
}

// Only the template's settings are copied. Hooks, pool and scroll state stay with each instance,
// so a copy takes its own scroll view in EnsureCreated and needs its own Set.
void UnChangeSizeInfinityScroll::CloneInto(Platform::Engine::Component& copy) const {
  auto& list = static_cast<UnChangeSizeInfinityScroll&>(copy);
  list.Padding = Padding;
  list.Spacing = Spacing;
}

void UnChangeSizeInfinityScroll::ApplyParams(const nlohmann::json& params) {
  Platform::Engine::RequireKnownParams(
      params, {"paddingLeft", "paddingRight", "paddingTop", "paddingBottom", "spacing"});
  Platform::Engine::ReadParam(params, "paddingLeft", Padding.left);
  Platform::Engine::ReadParam(params, "paddingRight", Padding.right);
  Platform::Engine::ReadParam(params, "paddingTop", Padding.top);
  Platform::Engine::ReadParam(params, "paddingBottom", Padding.bottom);
  Platform::Engine::ReadParam(params, "spacing", Spacing);
}

Vector2 UnChangeSizeInfinityScroll::StartPosition() const noexcept {
  return IsHorizontalList() ? Vector2{1, 0} : Vector2{0, 1};
}

void UnChangeSizeInfinityScroll::ScrollToStart() {
  if (ScrollRect* scroll = m_scrollView.Get()) scroll->SetNormalizedPosition(StartPosition());
}

void UnChangeSizeInfinityScroll::StopAutoTweener() {
  if (autoTweener == nullptr) return;
  // The member is emptied before the kill, so code reached from Kill that comes back here finds no
  // tween to stop.
  const Platform::Engine::TweenHandle tween = std::exchange(autoTweener, nullptr);
  tween->Kill(false);
}

float UnChangeSizeInfinityScroll::ViewSize() {
  const RectTransform* view = m_scrollViewRect.Get();
  if (view == nullptr) return 0;
  const Platform::Engine::Rect rect = view->GetRect();
  return IsHorizontalList() ? rect.width : rect.height;
}

int32_t UnChangeSizeInfinityScroll::LineOf(int32_t index) const noexcept {
  return CommonLang::DivNoTrap(index, m_lineCount);
}

// Maps the head line to 1 at the first line and 0 at the last: with 5 lines, head 1 gives 1 - 1/4
// = 0.75. A single line is handled apart because the division would be 0/0.
float UnChangeSizeInfinityScroll::HeadPosition() const noexcept {
  if (m_Lines == 1) return 1;
  return 1 -
         static_cast<float>(static_cast<double>(m_headIndex) / (static_cast<double>(m_Lines) - 1));
}

Vector2 UnChangeSizeInfinityScroll::LinePosition(int32_t line, float offset) const noexcept {
  const float along = m_itemSize * static_cast<float>(line);
  if (IsHorizontalList()) return {along + static_cast<float>(Padding.left) - offset, 0};
  return {static_cast<float>(Padding.left), -along - static_cast<float>(Padding.top) + offset};
}

// Lays nothing out itself. Lines depend on m_lineCount, so the data count has to be given after
// this call, by a reload or SetDataCount, for m_Lines and the content length to match.
void UnChangeSizeInfinityScroll::Set(SceneObject* itemPrefab, float childSize,
                                     SetItemInfoHandler sethandler, int32_t lineCount) {
  EnsureCreated();
  StopAutoTweener();
  if (itemPrefab == nullptr) throw CommonLang::ArgumentNullException("itemPrefab");
  // Checked before the content or a field is touched, so a rejected template leaves the earlier
  // setup in place apart from a stopped tween.
  if (dynamic_cast<RectTransform*>(&itemPrefab->GetTransform()) == nullptr)
    throw CommonLang::InvalidCastException("The item template is not a UI object.");
  RectTransform& content = *m_contentRect;
  if (IsHorizontalList()) {
    // The content hangs on the view's left edge with its pivot there, so a longer content grows to
    // the right, the way LinePosition counts. The vertical case pins the top centre and grows
    // downward.
    content.SetAnchorMin({0, 0});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 1});
  } else {
    content.SetAnchorMin({0.5f, 1});
    content.SetAnchorMax({0.5f, 1});
    content.SetPivot({0.5f, 1});
  }
  m_ScrollViewSize = ViewSize();
  content.SetOffsetMin({0, 0});
  content.SetOffsetMax({0, 0});
  content.SetLocalPosition({0, 0, 0});
  content.SetLocalRotation({});
  content.SetAnchoredPosition({0, 0});
  content.SetLocalScale({1, 1, 1});
  const Platform::Engine::Rect rect = content.GetRect();
  contentSize = {rect.width, rect.height};
  m_itemPrefab = HandleOf(itemPrefab);
  HandlerSetItemInfo = std::move(sethandler);
  m_lineCount = lineCount;
  m_itemBaseSize = childSize;
  // The distance from one line to the next, so one Spacing is included; m_itemBaseSize keeps the
  // bare size for the layout element.
  m_itemSize = childSize + static_cast<float>(Spacing);
  // Each line is counted with two spacings here: a view of 600, a child size of 100 and a spacing
  // of 10 give 600 / 120 = 5, plus 4, so 9 items at most.
  m_maxViewItemCount =
      ScrollListPoolSize(m_ScrollViewSize, childSize + 2 * static_cast<float>(Spacing), 4);
}

void UnChangeSizeInfinityScroll::ChangeScrollViewSize(bool refresh) {
  EnsureCreated();
  StopAutoTweener();
  m_ScrollViewSize = ViewSize();
  // m_itemSize already holds one Spacing, so the step equals the one in Set, but the margin is 6:
  // the same view of 600 gives 11 items. Without refresh the new limit takes effect at the next
  // layout.
  m_maxViewItemCount =
      ScrollListPoolSize(m_ScrollViewSize, m_itemSize + static_cast<float>(Spacing), 6);
  if (refresh) ToFirst();
}

void UnChangeSizeInfinityScroll::SetDataCount(int32_t value) {
  EnsureCreated();
  dataCount = value;
  // Before Set there are no cells per line to divide by; the count is kept, but the content is
  // left alone.
  if (m_lineCount == 0) {
    m_Lines = 0;
    return;
  }
  // Rounded up so that a partly filled line counts: 10 entries at 3 per line make 4 lines. A
  // double holds every int32_t exactly, so the quotient doesn't suffer from float rounding.
  m_Lines = CommonLang::SaturateCast<int32_t>(
      std::ceil(static_cast<double>(value) / static_cast<double>(m_lineCount)));
  RectTransform* content = m_contentRect.Get();
  ScrollRect* scroll = m_scrollView.Get();
  if (content == nullptr || scroll == nullptr) return;
  const float length = m_itemSize * static_cast<float>(m_Lines);
  if (IsHorizontalList()) {
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                       length + static_cast<float>(Padding.left));
  } else {
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                       length + static_cast<float>(Padding.top));
  }
  // Read back after resizing, because NeedEnableScroll compares this size with the view.
  const Platform::Engine::Rect rect = content->GetRect();
  contentSize = {rect.width, rect.height};
  if (IsHorizontalList())
    scroll->SetHorizontal(NeedEnableScroll());
  else
    scroll->SetVertical(NeedEnableScroll());
}

// The comparison is strict: content exactly as long as the view does not scroll.
bool UnChangeSizeInfinityScroll::NeedEnableScroll() const noexcept {
  if (m_scrollForce == ScrollForce_Vertical) return contentSize.y > m_ScrollViewSize;
  if (m_scrollForce == ScrollForce_Horizontal) return contentSize.x > m_ScrollViewSize;
  return false;
}

// Goes by list position alone: with 9 items and 3 lines, the last 6 are switched off. Items that
// do not exist yet are left to LayOutItem.
void UnChangeSizeInfinityScroll::ActivateItems() {
  for (size_t i = 0; i < m_itemList.size(); ++i)
    if (RectTransform* item = m_itemList[i].Get())
      item->GetSceneObject().SetActive(static_cast<int64_t>(i) < m_Lines);
}

// Also pulls the head back so that a full pool ends at the last line: with 20 lines, a pool of 9
// and head 15, the head becomes 11. The sum is taken in 64 bits so it can't overflow.
int32_t UnChangeSizeInfinityScroll::ShownCount() {
  const int32_t count = m_Lines < 0 ? 0 : std::min(m_maxViewItemCount, m_Lines);
  if (static_cast<int64_t>(m_headIndex) + count > m_Lines) m_headIndex = m_Lines - count;
  return count;
}

RectTransform& UnChangeSizeInfinityScroll::CreateItem() {
  SceneObject* prefab = m_itemPrefab.Get();
  RectTransform* content = m_contentRect.Get();
  if (prefab == nullptr) throw CommonLang::InvalidOperationException("The item template is gone.");
  if (content == nullptr)
    throw CommonLang::InvalidOperationException("The list's content is gone.");
  const Handle<SceneObject> made = GetSceneObject().GetRuntime().Instantiate(*prefab, content);
  auto& item = dynamic_cast<RectTransform&>(made->GetTransform());
  // Anchors and pivot share one point on the content's starting edge, which is the origin
  // LinePosition measures from.
  const Vector2 corner = IsHorizontalList() ? Vector2{0, 0.5f} : Vector2{0.5f, 1};
  item.SetAnchorMin(corner);
  item.SetAnchorMax(corner);
  item.SetPivot(corner);
  // Appending gives the item the next free list position, which is the one LayOutItem asked for as
  // long as positions are requested in rising order.
  m_itemList.push_back(HandleOf(&item));
  return item;
}

void UnChangeSizeInfinityScroll::FillLine(RectTransform& item, int32_t line) {
  const int32_t first = CommonLang::WrapMul(line, m_lineCount);
  for (int32_t c = 0; c < m_lineCount; ++c) SetItemInfo(item, CommonLang::WrapAdd(first, c));
}

void UnChangeSizeInfinityScroll::ShowLine(RectTransform& item, int32_t line) {
  item.GetSceneObject().SetName(std::to_string(line));
  anchorPos = LinePosition(line);
  item.SetAnchoredPosition(anchorPos);
  FillLine(item, line);
}

void UnChangeSizeInfinityScroll::LayOutItem(int32_t position) {
  const auto at = static_cast<size_t>(position);
  // Reuses the item at this position or makes one when the pool is still shorter, so a pool grows
  // only as far as a layout has needed.
  RectTransform* item = at < m_itemList.size() ? m_itemList[at].Get() : &CreateItem();
  if (item == nullptr) return;  // destroyed by someone else
  ShowLine(*item, m_headIndex + position);
  // Activated after filling, so a new or hidden item appears with its data already set.
  item->GetSceneObject().SetActive(true);
}

void UnChangeSizeInfinityScroll::UpdateContent() {
  ActivateItems();
  const int32_t count = ShownCount();
  for (int32_t i = 0; i < count; ++i) LayOutItem(i);
  // The tail is inclusive: head 11 and 9 items give 19. An empty list gives head - 1, so -1 for
  // head 0.
  m_tailIndex = m_headIndex + count - 1;
}

// Serves whole-line fills and the single cell of UpdateItem alike. The scale is reset before the
// hook runs, so a scale the hook sets itself survives.
void UnChangeSizeInfinityScroll::SetItemInfo(Transform& transform, int32_t valueIndex) {
  if (auto* layout =
          transform.GetSceneObject().GetComponent<Platform::Engine::LayoutElement>().Get()) {
    if (IsHorizontalList())
      layout->SetPreferredWidth(m_itemBaseSize);
    else
      layout->SetPreferredHeight(m_itemBaseSize);
  }
  transform.SetLocalScale({1, 1, 1});
  if (HandlerSetItemInfo) HandlerSetItemInfo(&transform, valueIndex);
}

void UnChangeSizeInfinityScroll::ReloadData(int32_t totalDatas, bool keepPos) {
  EnsureCreated();
  StopAutoTweener();
  StopRoutine(m_reloadRoutine);
  // Raised after StopRoutine, because the guard of the stopped routine may clear the flag if it is
  // unwound at once. If it is unwound later, the new generation below keeps it from doing so.
  reloading = true;
  const int64_t generation = ++m_reloadGeneration;
  const ScrollListReloadGuard guard(reloading, m_reloadGeneration, generation);
  SetDataCount(totalDatas);
  // The head must be settled before UpdateContent, which names, places and fills the items from
  // it.
  if (!keepPos || m_headIndex == 0) {
    m_headIndex = 0;
    ScrollToStart();
  }
  UpdateContent();
}

void UnChangeSizeInfinityScroll::ReloadDataAsync(int32_t totalDatas, Callback callback,
                                                 int32_t /*jumpStyle*/) {
  EnsureCreated();
  StopAutoTweener();
  StopRoutine(m_reloadRoutine);
  // Emptied so that the path that finishes within this call leaves no handle to the stopped
  // routine.
  m_reloadRoutine = {};
  ScrollToStart();
  reloading = true;
  const int64_t generation = ++m_reloadGeneration;
  // Covers an exception before the routine starts as well as the path that finishes within this
  // call.
  const ScrollListReloadGuard failed(reloading, m_reloadGeneration, generation);
  SetDataCount(totalDatas);
  m_headIndex = 0;
  // Items left from the previous layout stay visible with their old content until the routine
  // reaches them, one per frame.
  ActivateItems();
  const int32_t count = ShownCount();
  if (count == 0 || !GetSceneObject().ActiveInHierarchy()) {
    // Nothing to spread over frames, or no frames to spread it over: a
    // routine would not run on an inactive object.
    for (int32_t i = 0; i < count; ++i) LayOutItem(i);
    FinishAsyncReload(count, callback);
    return;
  }
  // Raising the counter makes the guard above stale, so returning from here leaves the flag set
  // while the routine works.
  ++m_reloadGeneration;  // the routine's guard takes over from here
  m_reloadRoutine = StartRoutine(ReloadAsyncRoutine(count, std::move(callback), m_reloadGeneration),
                                 "UnChangeSizeInfinityScroll.ReloadDataAsync");
}

// The callback is taken by value because the coroutine outlives the call that starts it; a
// reference could dangle after the first wait.
Platform::Engine::Routine UnChangeSizeInfinityScroll::ReloadAsyncRoutine(int32_t count,
                                                                         Callback callback,
                                                                         int64_t generation) {
  // Lives in the coroutine's frame, so it acts when the routine ends, throws or is destroyed while
  // waiting.
  const ScrollListReloadGuard guard(reloading, m_reloadGeneration, generation);
  for (int32_t i = 0; i < count; ++i) {
    // No wait before the first item: with 9 items the last is laid out 8 frames after the start,
    // and the callback follows in frame 9.
    if (i > 0) co_await Platform::Engine::NextFrame{};
    LayOutItem(i);
  }
  co_await Platform::Engine::NextFrame{};
  FinishAsyncReload(count, callback);
}

void UnChangeSizeInfinityScroll::FinishAsyncReload(int32_t count, const Callback& callback) {
  // Set before the callback so that it can read a valid TailIndex.
  m_tailIndex = m_headIndex + count - 1;
  if (callback) callback();
  reloading = false;
}

void UnChangeSizeInfinityScroll::JumpToIndex(int32_t index) {
  EnsureCreated();
  StopAutoTweener();
  if (dataCount == 0) return;
  if (index < 0 || index > dataCount - 1) {
    m_headIndex = 0;
    ScrollToStart();
  } else if (ScrollRect* scroll = m_scrollView.Get()) {
    m_headIndex = LineOf(index);
    const float p = HeadPosition();
    scroll->SetNormalizedPosition(IsHorizontalList() ? Vector2{p, 0} : Vector2{0, p});
  }
  UpdateContent();
}

void UnChangeSizeInfinityScroll::JumpToIndexAsync(int32_t index, float time,
                                                  Callback finishCallback) {
  EnsureCreated();
  StopAutoTweener();
  if (dataCount == 0) return;
  ScrollToStart();
  index = std::max(0, std::min(index, dataCount - 1));
  m_headIndex = LineOf(index);
  // Lays the target out before the tween begins. The tween's goal is computed after this, from the
  // head as ShownCount clamped it.
  UpdateContent();
  const Handle<ScrollRect> scroll = m_scrollView;
  // The axis is fixed when the tween starts; a later SetScrollForce does not redirect it.
  const bool horizontal = IsHorizontalList();
  const Handle<UnChangeSizeInfinityScroll> self = HandleOf(this);
  autoTweener = Platform::Engine::Tweens::To(
      [scroll, horizontal] {
        ScrollRect* view = scroll.Get();
        if (view == nullptr) return 0.0f;
        return horizontal ? view->GetHorizontalNormalizedPosition()
                          : view->GetVerticalNormalizedPosition();
      },
      [scroll, horizontal](float value) {
        ScrollRect* view = scroll.Get();
        if (view == nullptr) return;
        if (horizontal)
          view->SetHorizontalNormalizedPosition(value);
        else
          view->SetVerticalNormalizedPosition(value);
      },
      HeadPosition(), time);
  autoTweener->SetTarget(self).OnComplete([self, finish = std::move(finishCallback)] {
    // Cleared before the finish callback, so a callback that starts another jump neither kills
    // this finished tween nor has its new one erased.
    if (UnChangeSizeInfinityScroll* list = self.Get()) list->autoTweener = nullptr;
    if (finish) finish();
  });
}

void UnChangeSizeInfinityScroll::ToFirst() {
  EnsureCreated();
  StopAutoTweener();
  ScrollToStart();
  m_headIndex = 0;
  UpdateContent();
}

void UnChangeSizeInfinityScroll::ToLast() {
  EnsureCreated();
  StopAutoTweener();
  if (dataCount == 0) return;
  if (ScrollRect* scroll = m_scrollView.Get()) scroll->SetNormalizedPosition({0, 0});
  // Usually past what the pool can fill; ShownCount pulls it back so that the last line sits at
  // the end of the pool.
  m_headIndex = m_Lines - 1;
  UpdateContent();
}

void UnChangeSizeInfinityScroll::RefreshView(int32_t count) {
  SetDataCount(count);
  // Called for its clamping of the head; the count itself is not needed.
  ShownCount();
  for (size_t i = 0; i < m_itemList.size(); ++i) {
    RectTransform* item = m_itemList[i].Get();
    if (item == nullptr) continue;
    const int64_t line = static_cast<int64_t>(m_headIndex) + static_cast<int64_t>(i);
    const bool shown = line < m_Lines;
    item->GetSceneObject().SetActive(shown);
    // Only the cells are refilled; name and place stay, and no item is created for a count that
    // has grown.
    if (shown) FillLine(*item, static_cast<int32_t>(line));
  }
}

void UnChangeSizeInfinityScroll::UpdateItem(int32_t index) {
  const int64_t position = static_cast<int64_t>(LineOf(index)) - m_headIndex;
  if (position < 0 || position >= static_cast<int64_t>(m_itemList.size())) return;
  RectTransform* item = m_itemList[static_cast<size_t>(position)].Get();
  if (item != nullptr && item->GetSceneObject().ActiveSelf()) SetItemInfo(*item, index);
}

// The position must be valid; callers check it. The handle is copied first because erase
// invalidates the iterator.
void UnChangeSizeInfinityScroll::MoveItemToEnd(int32_t position) {
  const auto at = m_itemList.begin() + position;
  const Handle<RectTransform> item = *at;
  m_itemList.erase(at);
  m_itemList.push_back(item);
  if (RectTransform* rect = item.Get()) rect->SetSiblingIndex(kScrollListLastSibling);
}

// Lines follow list positions, so after a removal each later item takes the line of the one before
// it and is refilled. The hook therefore shows the deletion only if the owner's data has already
// lost the entry.
void UnChangeSizeInfinityScroll::RelayOutAll() {
  if (IsHorizontalList()) return;
  for (size_t i = 0; i < m_itemList.size(); ++i) {
    RectTransform* item = m_itemList[i].Get();
    if (item == nullptr) continue;
    const int64_t line = static_cast<int64_t>(m_headIndex) + static_cast<int64_t>(i);
    if (line < m_Lines) {
      ShowLine(*item, static_cast<int32_t>(line));
      item->GetSceneObject().SetActive(true);
    } else {
      item->GetSceneObject().SetActive(false);
    }
  }
}

void UnChangeSizeInfinityScroll::DeleteItem(int32_t index) {
  StopAutoTweener();
  const int64_t position = static_cast<int64_t>(index) - m_headIndex;
  if (position < 0 || position >= static_cast<int64_t>(m_itemList.size())) return;
  const auto at = static_cast<int32_t>(position);
  if (HandlerDeleteItemAsync) {
    // The hook gets the list position, which is what the two animation callbacks below expect
    // back. The item stays in its place until OnAsyncDeleteItemCallback moves it.
    HandlerDeleteItemAsync(m_itemList[static_cast<size_t>(at)].Get(), at);
    return;
  }
  MoveItemToEnd(at);
  RelayOutAll();
}

// Places are computed from the resting line each time, so interval is the whole distance so far,
// not a step: with an item size of 110, going from 0 to 110 brings each item to its predecessor's
// place.
void UnChangeSizeInfinityScroll::OnDeleteAnimationPlayingCallback(int32_t transIndex,
                                                                  float interval) {
  for (size_t i = 0; i < m_itemList.size(); ++i) {
    if (static_cast<int64_t>(i) <= transIndex) continue;
    RectTransform* item = m_itemList[i].Get();
    if (item == nullptr) continue;
    anchorPos = LinePosition(m_headIndex + static_cast<int32_t>(i), interval);
    item->SetAnchoredPosition(anchorPos);
  }
}

// Takes a list position, unlike DeleteItem, which takes a line and subtracts the head.
void UnChangeSizeInfinityScroll::OnAsyncDeleteItemCallback(int32_t transIndex) {
  if (transIndex < 0 || transIndex >= static_cast<int64_t>(m_itemList.size())) return;
  MoveItemToEnd(transIndex);
  RelayOutAll();
}

void UnChangeSizeInfinityScroll::OnValueChanged() {
  // During a reload the pool and tail are not yet consistent with the new head, so scroll events
  // must not recycle.
  if (m_itemList.empty() || reloading) return;
  ScrollRect* scroll = m_scrollView.Get();
  RectTransform* content = m_contentRect.Get();
  if (scroll == nullptr || content == nullptr) return;
  if (IsHorizontalList()) {
    // Horizontal lists do not recycle; the view is held at its start.
    scroll->SetNormalizedPosition({0, 1});
    return;
  }
  // Repeats until the head line is in view again, so one event may cover a large jump: with an
  // item size of 110, head 0 and y = 250, it passes 110 and 220 and stops at head 2. It also stops
  // once the tail is the last line.
  while (content->GetAnchoredPosition().y > m_itemSize * static_cast<float>(m_headIndex + 1) &&
         m_tailIndex < m_Lines - 1) {
    MoveItemToEnd(0);
    ++m_headIndex;
    ++m_tailIndex;
    // The list and both indices shift even when the item object is gone, so the remaining
    // positions still match their lines.
    if (RectTransform* item = m_itemList.back().Get()) ShowLine(*item, m_tailIndex);
  }
  // The mirror case: head 4 at y = 250 goes to 3 and then 2, as 250 is not below 220. The bounds
  // of the two loops lie one item apart, so neither undoes the other's work.
  while (m_headIndex > 0 &&
         content->GetAnchoredPosition().y < m_itemSize * static_cast<float>(m_headIndex)) {
    const Handle<RectTransform> last = m_itemList.back();
    m_itemList.pop_back();
    m_itemList.insert(m_itemList.begin(), last);
    --m_headIndex;
    --m_tailIndex;
    if (RectTransform* item = last.Get()) {
      // Keeps the sibling order equal to the list order, as MoveItemToEnd does at the other end.
      item->SetSiblingIndex(0);
      ShowLine(*item, m_headIndex);
    }
  }
}
