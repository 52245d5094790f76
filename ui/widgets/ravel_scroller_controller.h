#pragma once

// RavelScrollerController<TView, TElement>: pairs a scroll list with its
// data source and the text style its cells use. Abstract: screens derive
// from it and call one of the Init overloads.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "platform/engine/engine_object.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/scroll_rect.h"
#include "platform/scroller/scroller.h"
#include "ui/widgets/ravel_scroller_delegate.h"

template <class TView, class TElement>
class RavelScrollerController {
 public:
  using Scroller = Platform::Scroller::Scroller;
  using Font = std::shared_ptr<const Platform::Engine::FontAsset>;

  virtual ~RavelScrollerController() = default;

  const Platform::Engine::Handle<Scroller>& scroller() const noexcept { return mScroller; }

  virtual void Init(Scroller* list) {
    mScroller = Platform::Engine::HandleOf(list);
    _scroll_rect =
        list != nullptr
            ? list->GetSceneObject().template GetComponent<Platform::Engine::ScrollRect>()
            : Platform::Engine::Handle<Platform::Engine::ScrollRect>{};
  }
  virtual void Init(Scroller* list, Font font, int32_t fontSize) {
    Init(list);
    _font = std::move(font);
    _font_size = fontSize;
  }
  virtual void Init(Scroller* list, Platform::Engine::RichText* model) {
    Init(list);
    if (model == nullptr) return;
    _font = model->GetFontAsset();
    _font_size = model->GetFontSize();
    _text_model = Platform::Engine::HandleOf(model);
  }

 protected:
  // Only screens deriving from it make one.
  RavelScrollerController()
      : _scroller_delegate(std::make_shared<RavelScrollerDelegate<TView, TElement>>()) {}

  Platform::Engine::Handle<Platform::Engine::ScrollRect> _scroll_rect;
  std::shared_ptr<RavelScrollerDelegate<TView, TElement>> _scroller_delegate;
  Platform::Engine::Handle<Platform::Scroller::ScrollerCellView> _prefab;
  Font _font;
  int32_t _font_size = 0;
  Platform::Engine::Handle<Platform::Engine::RichText> _text_model;

 private:
  Platform::Engine::Handle<Scroller> mScroller;
};
