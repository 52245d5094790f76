// The shared scratch pools and the loan-numbered class object pools.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/class_obj_pool.h"
#include "game_utils/hash_set_int_pool.h"
#include "game_utils/list_int_pool.h"
#include "game_utils/string_builder_pool.h"

namespace {

// Borrows, returns and borrows again, then checks which object comes back and in what state. The
// scratch pools are process-wide instances, so each test clears its pool before borrowing. The
// class object pools keep a static pool for each type and number the loans; Release on the object
// sends it back to the pool that lent it, and the base class disposes the idle objects of the
// pools in its list. Objects are compared by pointer while the test still holds them, so an
// address cannot be reused.
TEST(ScratchPoolsTest, ListComesBackTheSameEmptyWithItsCapacity) {
  ListIntPool& pool = ListIntPool::Instance();
  pool.Clear();
  const ListInt list = pool.Get();
  for (int i = 0; i < 100; ++i) list->Add(i);
  const int32_t capacity = list->Capacity();
  pool.Put(list);
  const ListInt again = pool.Get();
  EXPECT_EQ(again, list);
  EXPECT_EQ(again->Count(), 0);
  EXPECT_EQ(again->Capacity(), capacity);
}

TEST(ScratchPoolsTest, BuilderComesBackEmptyAndNullIsIgnored) {
  StringBuilderPool& pool = StringBuilderPool::Instance();
  pool.Clear();
  pool.Put(nullptr);
  EXPECT_EQ(pool.IdleCount(), 0);
  const StringBuilder sb = pool.Get();
  *sb = "some text";
  pool.Put(sb);
  EXPECT_EQ(*pool.Get(), "");
}

TEST(ScratchPoolsTest, InstanceIsOnePoolAndRefusesASecondPut) {
  EXPECT_EQ(&HashSetIntPool::Instance(), &HashSetIntPool::Instance());
  HashSetIntPool& pool = HashSetIntPool::Instance();
  pool.Clear();
  const HashSetInt set = pool.Get();
  set->insert(7);
  pool.Put(set);
  // The second Put of an idle set is dropped; kept twice, it could be lent to two borrowers at
  // once.
  pool.Put(set);
  EXPECT_EQ(pool.IdleCount(), 1);
  EXPECT_TRUE(pool.Get()->empty());
  // The line above took the one idle set, so this Get has to make a new one.
  EXPECT_NE(pool.Get(), set);
}

// Records what the pool does to it.
class LoanRecord : public PooledClassObject {
 public:
  int inits = 0;
  int releases = 0;
  int disposes = 0;
  std::vector<int> state;

  void Dispose() override { ++disposes; }

 protected:
  // Runs for each loan, not once per object: b reaches 2 on its second loan.
  void OnInit() override { ++inits; }
  void OnRelease() override {
    ++releases;
    state.clear();
  }
};

TEST(ClassObjPoolTest, LoansAreNumberedFromOneAndAReleasedObjectIsLentNext) {
  const std::shared_ptr<LoanRecord> a = ClassObjPool<LoanRecord>::Get();
  const std::shared_ptr<LoanRecord> b = ClassObjPool<LoanRecord>::Get();
  const std::shared_ptr<LoanRecord> c = ClassObjPool<LoanRecord>::Get();
  // The numbers start at 1 only if nothing was borrowed from this pool earlier in the process.
  EXPECT_EQ(std::vector<uint32_t>({a->UsingSeq(), b->UsingSeq(), c->UsingSeq()}),
            std::vector<uint32_t>({1, 2, 3}));
  EXPECT_EQ(a->inits + b->inits + c->inits, 3);

  b->state = {1, 2};
  b->Release();
  // An idle object reads 0, a number that no loan here gets since they start at 1.
  EXPECT_EQ(b->UsingSeq(), 0u);
  EXPECT_TRUE(b->state.empty());
  b->Release();  // idle already: left alone
  EXPECT_EQ(b->releases, 1);
  EXPECT_EQ(ClassObjPool<LoanRecord>::IdleCount(), 1);

  const std::shared_ptr<LoanRecord> next = ClassObjPool<LoanRecord>::Get();
  EXPECT_EQ(next, b);
  // The number counts loans, not objects: three objects, fourth loan.
  EXPECT_EQ(next->UsingSeq(), 4u);
  EXPECT_EQ(next->inits, 2);
  EXPECT_EQ(ClassObjPool<LoanRecord>::IdleCount(), 0);
}

TEST(ClassObjPoolTest, ReleaseOfAnObjectNoPoolLentFails) {
  const auto stray = std::make_shared<LoanRecord>();
  EXPECT_THROW(stray->Release(), CommonLang::InvalidOperationException);
}

// A type of its own gives a second pool, so Dispose has more than one to go through.
class DisposeRecord : public LoanRecord {};

TEST(ClassObjPoolTest, DisposeReachesEveryIdleObjectOfEveryPoolOnce) {
  const std::shared_ptr<LoanRecord> lent = ClassObjPool<LoanRecord>::Get();
  const std::shared_ptr<LoanRecord> idleA = ClassObjPool<LoanRecord>::Get();
  const std::shared_ptr<DisposeRecord> idleB = ClassObjPool<DisposeRecord>::Get();
  idleA->Release();
  idleB->Release();

  ClassObjPoolBase::Dispose();
  EXPECT_TRUE(ClassObjPoolBase::InstanceList().empty());
  EXPECT_EQ(idleA->disposes, 1);
  EXPECT_EQ(idleB->disposes, 1);
  // An object still on loan is left to its borrower.
  EXPECT_EQ(lent->disposes, 0);

  // The pool stays made: no new registration, loan numbers go on.
  const uint32_t seq = ClassObjPool<DisposeRecord>::ReqSeq();
  EXPECT_EQ(ClassObjPool<DisposeRecord>::Get()->UsingSeq(), seq + 1);
  EXPECT_TRUE(ClassObjPoolBase::InstanceList().empty());
}

}  // namespace
