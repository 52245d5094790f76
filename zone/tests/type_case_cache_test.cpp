// TypeCaseCache: a dispatch's case per dynamic type, classified once;
// CachedCast and IsExactly answer as dynamic_cast and typeid do.

#include "zone/instance/type_case_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace CommonAI::Zone::Instance {
namespace {

// The virtual destructor makes Shape polymorphic. Without it typeid(s) would name the static type
// Shape, the dynamic_casts below would not compile, and a unique_ptr<Shape> could not delete a
// Ball properly.
struct Shape {
  virtual ~Shape() = default;
};
struct Round : Shape {};
struct Ball : Round {};  // a Round too: the first matching test decides
struct Box : Shape {};

enum { kRound, kBox, kOther };

TEST(TypeCaseCacheTest, ClassifiesEachDynamicTypeOnceAndAnswersItsCaseAfter) {
  TypeCaseCache cache;
  int32_t classified = 0;
  const auto caseOf = [&](Shape& s) {
    // The inner lambda is the classifier, run when the cache has no case for this dynamic type
    // yet. Its tests run in order: a Ball passes the Round test first and gets kRound, and a plain
    // Shape falls through to kOther.
    return cache.CaseOf(typeid(s), [&] {
      ++classified;
      if (dynamic_cast<Round*>(&s) != nullptr) return kRound;
      if (dynamic_cast<Box*>(&s) != nullptr) return kBox;
      return kOther;
    });
  };
  std::vector<std::unique_ptr<Shape>> shapes;
  shapes.push_back(std::make_unique<Ball>());
  shapes.push_back(std::make_unique<Box>());
  shapes.push_back(std::make_unique<Round>());
  shapes.push_back(std::make_unique<Shape>());
  const int32_t expected[] = {kRound, kBox, kRound, kOther};
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(caseOf(*shapes[i]), expected[i]) << i;
  }
  // Three passes over four objects make twelve calls, but there are only four distinct dynamic
  // types.
  EXPECT_EQ(classified, 4);  // once per dynamic type, not per call
}

TEST(TypeCaseCacheTest, CachedCastAndIsExactlyAnswerAsTheLanguageDoes) {
  std::vector<std::unique_ptr<Shape>> shapes;
  shapes.push_back(std::make_unique<Ball>());
  shapes.push_back(std::make_unique<Box>());
  shapes.push_back(std::make_unique<Round>());
  shapes.push_back(std::make_unique<Shape>());
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the caches
    for (const auto& owned : shapes) {
      Shape* s = owned.get();
      const Shape* cs = s;
      EXPECT_EQ(CachedCast<Round>(s), dynamic_cast<Round*>(s));
      EXPECT_EQ(CachedCast<Ball>(s), dynamic_cast<Ball*>(s));
      EXPECT_EQ(CachedCast<Box>(s), dynamic_cast<Box*>(s));
      EXPECT_EQ(CachedCast<const Round>(cs), dynamic_cast<const Round*>(cs));
      // A Ball shows the difference between the two helpers: CachedCast<Round> finds it, while
      // IsExactly<Round> must say no.
      EXPECT_EQ(IsExactly<Round>(s), typeid(*s) == typeid(Round));
      EXPECT_EQ(IsExactly<Shape>(s), typeid(*s) == typeid(Shape));
    }
  }
  // Null stands apart from the loop because typeid(*s) on a null pointer throws std::bad_typeid.
  // The static_cast gives the bare nullptr a source type.
  EXPECT_EQ(CachedCast<Round>(static_cast<Shape*>(nullptr)), nullptr);
  EXPECT_FALSE(IsExactly<Shape>(static_cast<const Shape*>(nullptr)));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
