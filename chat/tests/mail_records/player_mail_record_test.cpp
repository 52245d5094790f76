// The recent-contacts record: how a contact is recorded, its text form and
// how unreadable preference text is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/mail/player_mail_record.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;

// The constructor takes no record time, so it is set afterwards. The other texts are fixed, as the
// order tests look at id, time and name only.
Ref<ContactPerson> Contact(int64_t id, int64_t time, const char* name = "n") {
  auto c = std::make_shared<ContactPerson>(id, name, "u", "a", "f");
  c->recordTime = time;
  return c;
}

// Gives the ids front to back, so that one comparison checks both the order and the absence of
// duplicates.
std::vector<int64_t> RecordIds(const PlayerMailRecord& r) {
  std::vector<int64_t> ids;
  for (const Ref<ContactPerson>& c : *r.contactList) ids.push_back(c->playerId);
  return ids;
}

// The contact list is itself JSON text stored as a string value, hence the escaped quotes.
// encode() is compared with this exactly, so the order of the keys matters too.
constexpr const char* kRecordText =
    R"({"lastMailTime":1700000000123,"contactList":"[{\"playerId\":8,\"playerName\":\"Bob\",)"
    R"(\"unionName\":\"U\",\"avatar\":\"a\",\"headFrame\":\"f\",\"recordTime\":42},{\"playerId\":9,)"
    R"(\"playerName\":\"Cy\",\"unionName\":\"\",\"avatar\":\"\",\"headFrame\":\"\",\"recordTime\":7}]"})";

TEST(PlayerMailRecordTest, RecordsAContactOnceAndMovesItFrontOnlyWhenNewerThanTheFront) {
  struct Case {
    const char* what;
    int64_t id, time;
    std::vector<int64_t> order;
    int64_t timeAfter;
  };
  // Starting list: 1 (time 5), 2 (time 3).
  const std::vector<Case> cases = {
      {"a new contact goes first", 3, 1, {3, 1, 2}, 1},
      {"newer than the front moves first", 2, 9, {2, 1}, 9},
      {"older than the front stays", 2, 4, {1, 2}, 4},
      {"equal to the front stays", 2, 5, {1, 2}, 5},
      {"the front itself stays and takes the time", 1, 1, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    PlayerMailRecord r;
    // Contact 2 goes in first and contact 1 (time 5) is then put before it, which gives {1, 2}.
    // For a known contact the last append moves it only if its time is above 5: 9 moves it, while
    // 4 and 5 do not. Its stored time is overwritten either way, even by an earlier one.
    r.appendContactPerson(Contact(2, 3, "old"));
    r.appendContactPerson(Contact(1, 5, "old"));
    r.appendContactPerson(Contact(c.id, c.time, "new"));
    EXPECT_EQ(RecordIds(r), c.order) << c.what;
    for (const Ref<ContactPerson>& p : *r.contactList)
      if (p->playerId == c.id) {
        EXPECT_EQ(p->recordTime, c.timeAfter) << c.what;
        // Contact 3 is the one that was not in the list before, so it alone carries the name
        // "new".
        if (c.id != 3) {
          EXPECT_EQ(p->playerName, "old") << c.what;  // other fields are not refreshed
        }
      }
  }
}

TEST(PlayerMailRecordTest, KeepsABoundedNumberOfContactsDroppingTheLast) {
  PlayerMailRecord r;
  // Each new id goes to the front, so the list runs from the highest id down. Five more than the
  // limit push out ids 1 to 5, which leaves 6 at the end.
  for (int64_t id = 1; id <= PlayerMailRecord::kMaxContacts + 5; ++id)
    r.appendContactPerson(Contact(id, id));
  ASSERT_EQ(r.contactList->Count(), PlayerMailRecord::kMaxContacts);
  EXPECT_EQ((*r.contactList)[0]->playerId, PlayerMailRecord::kMaxContacts + 5);
  EXPECT_EQ((*r.contactList)[PlayerMailRecord::kMaxContacts - 1]->playerId, 6);

  PlayerMailRecord read;
  // An unknown contact goes in front whatever its time, so this one enters a full list and the
  // last entry has to give way.
  r.appendContactPerson(Contact(999, 1));  // still bounded
  EXPECT_TRUE(read.decode(r.encode()));
  EXPECT_EQ(read.contactList->Count(), PlayerMailRecord::kMaxContacts);
}

TEST(PlayerMailRecordTest, WritesItsTextAndIsBuiltFromIt) {
  PlayerMailRecord r;
  // Cy is appended before Bob because the later new contact stands first, and the expected text
  // has Bob in front.
  r.appendContactPerson(Contact(9, 7, "Cy"));
  (*r.contactList)[0]->unionName = "";
  (*r.contactList)[0]->avatar = "";
  (*r.contactList)[0]->headFrame = "";
  auto bob = std::make_shared<ContactPerson>(8, "Bob", "U", "a", "f");
  bob->recordTime = 42;
  r.appendContactPerson(bob);
  r.saveLastTime(1700000000123);
  // The new mail ids are not part of the stored text: encode() gives the same text with 55 added,
  // and the record built from it has none.
  r.newMailID->Add(55);
  EXPECT_EQ(r.encode(), kRecordText);

  const PlayerMailRecord built(kRecordText);
  EXPECT_EQ(built.lastMailTime, 1700000000123);
  EXPECT_EQ(RecordIds(built), (std::vector<int64_t>{8, 9}));
  EXPECT_EQ((*built.contactList)[0]->recordTime, 42);
  EXPECT_EQ((*built.contactList)[0]->playerName, "Bob");
  EXPECT_EQ(built.newMailID->Count(), 0);
  EXPECT_EQ(built.encode(), kRecordText);
}

// A null and an empty string count as readable, so decode returns true. The record starts filled,
// which shows that the contacts go while the time stays.
TEST(PlayerMailRecordTest, EmptyTextEmptiesTheContactsAndKeepsTheLastTime) {
  for (const Str& empty : {Str(), Str::Empty()}) {
    PlayerMailRecord r(kRecordText);
    EXPECT_TRUE(r.decode(empty));
    EXPECT_EQ(r.contactList->Count(), 0);
    EXPECT_EQ(r.lastMailTime, 1700000000123);
  }
  EXPECT_EQ(PlayerMailRecord(Str()).lastMailTime, 0);
}

TEST(PlayerMailRecordTest, RefusesUnreadablePreferenceTextAndKeepsTheRecord) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"not JSON", "{\"lastMailTime\":"},
      {"an array", "[]"},
      {"no last time", R"({"contactList":"[]"})"},
      {"no contact list", R"({"lastMailTime":1})"},
      {"list as an array, not text", R"({"lastMailTime":1,"contactList":[]})"},
      {"list text not an array", R"({"lastMailTime":1,"contactList":"{}"})"},
      {"list text not JSON", R"({"lastMailTime":1,"contactList":"[{"})"},
      {"contact not an object", R"({"lastMailTime":1,"contactList":"[\"x\"]"})"},
      {"contact without record time",
       R"({"lastMailTime":1,"contactList":"[{\"playerId\":1,\"playerName\":\"a\",\"unionName\":\"\",)"
       R"(\"avatar\":\"\",\"headFrame\":\"\"}]"})"},
      {"id as text",
       R"({"lastMailTime":1,"contactList":"[{\"playerId\":\"1\",\"playerName\":\"a\",\"unionName\":\"\",)"
       R"(\"avatar\":\"\",\"headFrame\":\"\",\"recordTime\":1}]"})"},
  };
  for (const auto& [what, text] : cases) {
    // The record starts filled and its whole text is compared afterwards, so a refused text may
    // not change even one field. Several cases hold a readable lastMailTime of 1 beside a bad
    // list, and that time must not be taken over.
    PlayerMailRecord r(kRecordText);
    EXPECT_FALSE(r.decode(text)) << what;
    EXPECT_EQ(r.encode(), kRecordText) << what;
    // The constructor has no result to report a refusal, so unreadable text leaves a new, empty
    // record with time 0.
    const PlayerMailRecord built(text);
    EXPECT_EQ(built.contactList->Count(), 0) << what;
    EXPECT_EQ(built.lastMailTime, 0) << what;
  }
}

}  // namespace
