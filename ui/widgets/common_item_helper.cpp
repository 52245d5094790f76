/*
 * Applies one configuration row to an item: its percentage scales the container, and the count
 * label inside gets the inverse scale plus the row's font size and vertical position. InitTrans
 * caches the children that ChangeScale then works on.
 */
#include "ui/widgets/common_item_helper.h"

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "config/lang_text.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;

// A missing child leaves its handles empty, which ChangeScale tests before use.
void CommonItemHelper::InitTrans() {
  itemContainer = GetTransform().Find("container");
  const Handle<Platform::Engine::Transform> count =
      itemContainer ? itemContainer->Find("CountText") : Handle<Platform::Engine::Transform>{};
  numTrans =
      count
          ? Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(count.Get()))
          : Handle<Platform::Engine::RectTransform>{};
  numTxt = count ? count->GetSceneObject().GetComponent<LangText>() : Handle<LangText>{};
}

void CommonItemHelper::ChangeScale(int32_t index) {
  // Looks the children up again only while the container is missing; a missing label alone does
  // not trigger it.
  if (!itemContainer) InitTrans();
  if (ConfigMain::constant == nullptr) return;
  const CommonLang::Ref<IdNumStruct> row =
      ConstantReaders::FindById(ConfigMain::constant->ItemSizeType, index);
  if (row == nullptr) return;
  const float s = static_cast<float>(row->Pro) / 100.0f;
  if (itemContainer) itemContainer->SetLocalScale({s, s, s});
  if (!numTrans) return;
  // Cancels the container's scale: a Pro of 80 gives 0.8 there and 1.25 here, a product of 1.
  numTrans->SetLocalScale({1 / s, 1 / s, 1 / s});
  auto sizeLabel = [&](Platform::Engine::RichText* label) {
    if (label == nullptr) return;
    label->SetFontSize(row->Num);
    label->SetFontSizeMax(static_cast<float>(row->Num));
  };
  sizeLabel(numTxt.Get());
  if (const Handle<Platform::Engine::Transform> child = numTrans->Find("ChildText"))
    sizeLabel(child->GetSceneObject().GetComponent<Platform::Engine::RichText>().Get());
  // With the scale cancelled, the width must follow the icon itself: 0.8 gives 120.
  numTrans->SetSizeDelta({s * 150, numTrans->GetSizeDelta().y});
  const Platform::Engine::Vector3 at = numTrans->GetAnchoredPosition3D();
  numTrans->SetAnchoredPosition3D({at.x, static_cast<float>(row->Weight), at.z});
}
