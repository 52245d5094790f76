/*
 * Creates each list of a BuildingOrnamentConfig on the first Add to it, so a list that is still
 * null has had nothing added through these methods.
 */
#include "config/config_params.h"

#include <memory>
#include <utility>

#include "config/config_records.h"

void BuildingOrnamentConfig::AddOrnamentRes(CommonLang::Str res) {
  if (ornamentRes == nullptr) ornamentRes = std::make_shared<CommonLang::List<CommonLang::Str>>();
  ornamentRes->Add(std::move(res));
}

void BuildingOrnamentConfig::AddScaleConfig(int32_t scale) {
  if (scaleConfig == nullptr) scaleConfig = std::make_shared<CommonLang::List<int32_t>>();
  scaleConfig->Add(scale);
}

void BuildingOrnamentConfig::AddRelatedPos(CommonLang::Ref<RelatedPositionStruct> pos) {
  if (relatedPos == nullptr)
    relatedPos = std::make_shared<CommonLang::List<CommonLang::Ref<RelatedPositionStruct>>>();
  // There is no null check: a null pos is passed to the list as it is.
  relatedPos->Add(std::move(pos));
}
