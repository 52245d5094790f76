/*
 * Application rows are written, listed, changed and deleted through the store manager, and the
 * results are read back through it too. The fixture opens the store before each test, and the
 * helpers turn entity lists into plain ids so that content and order are compared in one step.
 * Failures are produced by a step hook that sees each statement's SQL and may throw in its place.
 * The hook is static state of DataBase, so a test clears it before reading what was left behind.
 */
#include <string>
#include <vector>

#include "im/core/application_entity.h"
#include "im/store/data_base.h"
#include "im/tests/store/tables/table_store.h"

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

Ref<ApplicationEntity> MakeApplication(int64_t id, int64_t time, int32_t operate = 0, int32_t type = 0) {
  auto a = New<ApplicationEntity>();
  a->applicationId = id;
  a->applicationTime = time;
  a->applicationOperate = operate;
  a->applicationType = type;
  return a;
}

// An absent list becomes an empty vector here, so the tests for absence compare the list with
// nullptr instead.
std::vector<int64_t> ApplicationIds(const DBEntityList<ApplicationEntity>& list) {
  std::vector<int64_t> ids;
  if (list != nullptr)
    for (const auto& a : *list) ids.push_back(a->applicationId);
  return ids;
}

DBIdList IdsOf(std::initializer_list<int64_t> ids) { return New<CommonLang::List<int64_t>>(ids); }

}  // namespace

using ApplicationTableTest = TableStoreTest;

TEST_F(ApplicationTableTest, HostileInfoComesBackUnchanged) {
  int64_t id = 0;
  for (const Str& text : HostileTexts()) {
    ++id;
    auto a = MakeApplication(id, 10 * id, 2);
    a->applicationInfo = text;
    mDb->appendApplication(a);
    Ref<ApplicationEntity> back = mDb->getApplication(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->applicationInfo, text);
    EXPECT_EQ(back->applicationTime, 10 * id);
    EXPECT_EQ(back->applicationOperate, 2);
  }
}

TEST_F(ApplicationTableTest, ListedByTypeAndOperateNewestFirst) {
  auto batch = New<CommonLang::List<Ref<ApplicationEntity>>>();
  batch->Add(MakeApplication(1, 10, 0));
  batch->Add(MakeApplication(2, 30, 2));
  batch->Add(MakeApplication(3, 20, 2));
  batch->Add(MakeApplication(4, 40, 0, 1));
  mDb->appendApplications(batch);
  // Applications 1, 2 and 3 have type 0 and times 10, 30 and 20, which gives 2, 3, 1. Application
  // 4 is the newest of all but has type 1.
  EXPECT_EQ(ApplicationIds(mDb->getApplications(0)), (std::vector<int64_t>{2, 3, 1}));
  EXPECT_EQ(ApplicationIds(mDb->GetApplications(0, 2)), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(mDb->GetApplications(0, 1), nullptr);
  EXPECT_EQ(mDb->getApplications(5), nullptr);

  // Same id with operate 1: the row moves from the operate 0 group to the group that was absent
  // just above.
  auto changed = MakeApplication(1, 50, 1);
  mDb->UpdateApplication(changed);
  EXPECT_EQ(ApplicationIds(mDb->GetApplications(0, 1)), std::vector<int64_t>{1});
  mDb->deleteApplication(1);
  EXPECT_EQ(mDb->getApplication(1), nullptr);
}

TEST_F(ApplicationTableTest, DeletingSeveralIsOneBatch) {
  for (int64_t id : {3, 5, 6}) mDb->appendApplication(MakeApplication(id, id));
  // Id 4 was never stored. It must not make the batch fail or keep 3 from being deleted.
  EXPECT_NO_THROW(mDb->deleteApplications(IdsOf({3, 4})));
  EXPECT_EQ(ApplicationIds(mDb->getApplications(0)), (std::vector<int64_t>{6, 5}));

  int steps = 0;
  DataBase::SetStepHookForTests([&](std::string_view sql) {
    // The counter only moves for DELETE statements, so the first delete runs and the second
    // throws. Id 5 is already gone inside the transaction by then, and the rollback has to bring
    // it back.
    if (sql.find("DELETE") != std::string_view::npos && ++steps == 2) throw DBException("injected");
  });
  EXPECT_THROW(mDb->deleteApplications(IdsOf({5, 6})), DBException);
  DataBase::ResetForTests();
  EXPECT_EQ(ApplicationIds(mDb->getApplications(0)), (std::vector<int64_t>{6, 5}));
}

TEST_F(ApplicationTableTest, FailuresAndAClosedStoreGoToTheCaller) {
  DataBase::SetStepHookForTests([](std::string_view) { throw DBException("injected"); });
  EXPECT_THROW(mDb->appendApplication(MakeApplication(1, 1)), DBException);
  EXPECT_THROW(mDb->getApplications(0), DBException);
  DataBase::ResetForTests();
  // After Clear the application calls throw and do not open the store again, which differs from
  // the mail calls.
  mDb->Clear();
  EXPECT_THROW(mDb->getApplication(1), DBException);
  EXPECT_THROW(mDb->deleteApplications(IdsOf({1})), DBException);
}
