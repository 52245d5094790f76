/*
 * Keeps results in one list in the order added and answers a query by scanning it.
 */
#include "battle_flow/verify/battle_result_mgr.h"

void BattleResultMgr::AddResult(const CommonLang::Ref<SimpleResult>& result) {
  if (resultList == nullptr) resultList = CommonLang::New<ResultList>();
  resultList->Add(result);
}

CommonLang::Ref<BattleResultMgr::ResultList> BattleResultMgr::GetResultsByFuncID(int32_t funcID) const {
  // An id without matches in a filled list gives an empty list instead.
  if (resultList == nullptr || resultList->Count() == 0) return nullptr;
  auto found = CommonLang::New<ResultList>();
  for (const auto& result : *resultList)
    if (result != nullptr && result->FuncID == funcID) found->Add(result);
  return found;
}
