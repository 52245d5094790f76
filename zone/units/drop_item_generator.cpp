/*
 * Turns loot lists into the items of one drop. The constructor copies the template's lists,
 * skipping null ones; Drop then rolls them one after another and resolves each picked entry to its
 * item template, reusing one result vector between calls.
 */
#include "zone/units/drop_item_generator.h"

#include "base/math/random.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {

DropItemGenerator::DropList::DropList(const DropItemList& list) {
  if (list.DropItems == nullptr) return;
  for (const auto& item : *list.DropItems) {
    if (item == nullptr) continue;
    AllPct += item->DropPercent;
    Items.push_back(item->CloneDropItem());
  }
}

DropItem* DropItemGenerator::DropList::DropOnce(CommonLang::Random& random) {
  const int32_t n = static_cast<int32_t>(Items.size());
  for (int32_t i = 0; i < n; ++i) {
    const int32_t r = random.Next(n);
    std::swap(Items[static_cast<size_t>(i)], Items[static_cast<size_t>(r)]);
  }
  // The percents lie end to end in shuffled order. With entries of 30 and 50, a roll of 20 picks
  // the first, 60 the second and 90 nothing.
  const float d = static_cast<float>(random.NextDouble() * 100.0);
  float a = 0.0f;
  for (const auto& item : Items) {
    const float c = a + item->DropPercent;
    if (a <= d && d <= c) return item.get();
    a = c;
  }
  return nullptr;
}

DropItemGenerator::DropItemGenerator(
    const CommonLang::Ref<CommonLang::List<CommonLang::Ref<DropItemList>>>& set) {
  if (set == nullptr) return;
  for (const auto& list : *set) {
    if (list != nullptr) Drops.emplace_back(*list);
  }
}

const DropItemGenerator::Result& DropItemGenerator::Drop(InstanceZone& zone, CommonLang::Random& random) {
  ret.clear();
  for (DropList& list : Drops) {
    DropItem* drop = list.DropOnce(random);
    // The roll comes before this check, so the random source advances equally whether or not
    // templates are available.
    if (drop == nullptr || zone.Templates() == nullptr) continue;
    CommonLang::Ref<ItemTemplate> item = zone.Templates()->getItem(drop->ItemTemplateID);
    if (item == nullptr) continue;
    const CommonLang::Ref<DropItem> entry = CommonLang::RefOf(drop);
    // The pairs share one entry object; a DropCount of 0 or less adds none.
    for (int32_t i = 0; i < drop->DropCount; ++i) ret.emplace_back(item, entry);
  }
  return ret;
}

}  // namespace CommonAI::Zone::Instance
