/*
 * Records mentions as ranges of the input text and brings those ranges back in line after the text
 * changes. appendAitMember only records, so the caller inserts the returned text and then passes
 * each edited text through update, removeCheck or deleteCheck. All of them work on the shared
 * list, and the two checks also drop entries and may shorten the text. formatColor changes nothing
 * recorded and verifies each range against its content before using it.
 */
#include "chat/ui/ait_group.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/utf.h"
#include "chat/ui/utf16_text.h"
#include "im/core/im_user_entity.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;

std::u16string AitUnits(const Str& text) { return CommonLang::Utf8ToUtf16(text.view()); }
Str AitText(const std::u16string& units) { return Str(CommonLang::Utf16ToUtf8(units)); }
int32_t AitLength(const std::u16string& units) { return static_cast<int32_t>(units.size()); }

// The first index of `needle` in `haystack`, -1 when absent.
int32_t AitFind(const std::u16string& haystack, const Str& needle) {
  const size_t at = haystack.find(AitUnits(needle));
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

int32_t AitTextLength(const AitModle& m) { return m.text.Length(); }

// The first `units` UTF-16 units of `text`, its own bytes kept.
Str AitCut(const Str& text, int32_t units) {
  // Cutting at a byte offset avoids a round trip through UTF-16: keeping 1 unit of "é!" keeps the
  // 2 bytes of "é".
  return Str(text.str().substr(0, ChatUtf16::ByteOffset(text.view(), units)));
}

}  // namespace

Str AitGroup::MentionText(const Str& userName) {
  std::string text = "@";
  // Walking byte by byte is sound because "<" is ASCII and never occurs inside a multi-byte UTF-8
  // sequence. The added blank counts as one unit, so the name "a<b" gives a mention of 6 units.
  for (const char c : CommonLang::SanitizeUtf8(userName.view())) {
    text += c;
    if (c == '<') text += "\u200B";  // a zero-width blank keeps the "<" from opening a tag
  }
  text += ' ';
  return Str(std::move(text));
}

Str AitGroup::appendAitMember(int32_t position, int64_t userId, const Str& userName) {
  if (!aitList) aitList = CommonLang::New<CommonLang::List<Ref<AitModle>>>();
  if (indexOf(userId) >= 0) return Str();
  auto model = CommonLang::New<AitModle>();
  model->userId = userId;
  model->text = MentionText(userName);
  model->start = position;
  // `end` is exclusive: "@Bob " at 3 spans 3 to 8. The sum is taken in 64 bits and capped, so a
  // huge position can't overflow.
  model->end = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(position) + AitTextLength(*model), INT32_MAX));
  aitList->Add(model);
  return model->text;
}

bool AitGroup::hasAit() const { return aitList && aitList->Count() > 0; }

AitGroup::IdList AitGroup::toIdList() const {
  if (!hasAit()) return nullptr;
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (const auto& m : *aitList) ids->Add(m->userId);
  return ids;
}

void AitGroup::clear() {
  if (aitList) aitList->Clear();
}

int32_t AitGroup::indexOf(int64_t userId) const {
  if (!aitList) return -1;
  for (int32_t i = 0; i < aitList->Count(); ++i)
    if ((*aitList)[i]->userId == userId) return i;
  return -1;
}

Ref<AitModle> AitGroup::getAitModleByStartIndex(int32_t startIndex) const {
  if (!aitList) return nullptr;
  for (const auto& m : *aitList)
    if (m->start == startIndex) return m;
  return nullptr;
}

Ref<AitModle> AitGroup::GetAitModleByPos(int32_t position) const {
  if (!aitList) return nullptr;
  // `end` is included, so a caret right behind the blank still hits. Where mentions at 0 to 5 and
  // 5 to 10 touch, position 5 yields whichever is earlier in the list.
  for (const auto& m : *aitList)
    if (m->start <= position && position <= m->end) return m;
  return nullptr;
}

void AitGroup::filter(const DBEntityList<IMUserEntity>& users) const {
  if (!hasAit() || !users) return;
  // Edits the caller's own list; going backwards keeps the indexes still to be visited valid after
  // a removal. Null entries stay.
  for (int32_t i = users->Count() - 1; i >= 0; --i) {
    const auto& user = (*users)[i];
    if (user && indexOf(user->IMUserID) >= 0) users->RemoveAt(i);
  }
}

void AitGroup::update(const Str& text) {
  if (!aitList) return;
  const std::u16string units = AitUnits(text);
  for (const auto& m : *aitList) {
    m->start = AitFind(units, m->text);
    m->end = m->start + AitTextLength(*m);
  }
}

Str AitGroup::removeCheck(const Str& text) {
  if (text.IsNullOrEmpty()) {
    clear();
    return text;
  }
  if (!hasAit()) return text;
  std::u16string units = AitUnits(text);  // the text as cut so far
  const int32_t full = AitLength(units);
  for (int32_t i = aitList->Count() - 1; i >= 0; --i) {
    const Ref<AitModle> m = (*aitList)[i];
    const int32_t at = AitFind(units, m->text);
    if (at == m->start) continue;
    if (at >= 0) {
      m->start = at;
      m->end = at + AitTextLength(*m);
      continue;
    }
    // Text is cut only if the broken mention reached the end. With "Hi @Bob " at 3 to 8, losing
    // the blank leaves 7 units, so the text becomes "Hi ". In "Hi @Bo there" the end 8 is below
    // 12, so only the record goes.
    if (m->end >= AitLength(units) && m->start >= 0 && m->start < AitLength(units) &&
        units[static_cast<size_t>(m->start)] == u'@')
      units.resize(static_cast<size_t>(m->start));
    aitList->RemoveAt(i);
  }
  return AitLength(units) < full ? AitCut(text, AitLength(units)) : text;
}

Str AitGroup::deleteCheck(const Str& text) {
  if (text.IsNullOrEmpty()) {
    clear();
    return text;
  }
  if (!hasAit()) return text;
  const int32_t length = text.Length();  // the length passed in, for every mention
  int32_t keep = length;
  for (int32_t i = aitList->Count() - 1; i >= 0; --i) {
    const Ref<AitModle> m = (*aitList)[i];
    if (m->end <= length) continue;
    // Only lengths are compared, and `keep` can only shrink. For "@Al @Bob " cut to 8 units, the
    // second mention (4 to 9) is dropped and "@Al " remains.
    keep = std::clamp(m->start, 0, keep);
    aitList->RemoveAt(i);
  }
  return keep < length ? AitCut(text, keep) : text;
}

Str AitGroup::formatColor(const Str& content) const {
  if (!hasAit()) return content;
  const std::u16string source = AitUnits(content);
  // The mentions that still stand where they were recorded, in text order.
  std::vector<const AitModle*> placed;
  for (const auto& m : *aitList) {
    const std::u16string mention = AitUnits(m->text);
    // These bounds must be checked before the comparison below, as a negative start cast to size_t
    // would make compare throw.
    if (m->start < 0 || m->end > AitLength(source) || m->end - m->start != AitLength(mention)) continue;
    if (source.compare(static_cast<size_t>(m->start), mention.size(), mention) != 0) continue;
    placed.push_back(m.get());
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const AitModle* a, const AitModle* b) { return a->start < b->start; });
  const std::u16string open = AitUnits(kColorOpen);
  const std::u16string close = AitUnits(kColorClose);
  std::u16string out;
  size_t from = 0;
  for (const AitModle* m : placed) {
    if (static_cast<size_t>(m->start) < from) continue;  // overlaps the one before
    out.append(source, from, static_cast<size_t>(m->start) - from);
    out += open;
    out.append(source, static_cast<size_t>(m->start), static_cast<size_t>(m->end - m->start));
    out += close;
    from = static_cast<size_t>(m->end);
  }
  out.append(source, from, std::u16string::npos);
  return AitText(out);
}
