#pragma once

// BattleResultMgr: a small registry of simple battle results by function
// id, for the script layer; nothing in the client fills it.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"

class SimpleResult : public CommonLang::Object {
 public:
  int32_t FuncID = 0;
};

class BattleResultMgr : public CommonLang::Object {
 public:
  using ResultList = CommonLang::List<CommonLang::Ref<SimpleResult>>;

  // Appends; the list is made on the first add.
  void AddResult(const CommonLang::Ref<SimpleResult>& result);
  // A new list of the results of that function id, in order; null while
  // nothing was added.
  CommonLang::Ref<ResultList> GetResultsByFuncID(int32_t funcID) const;

  CommonLang::Ref<ResultList> resultList;
};
