#pragma once

// Quest hooks of event scripts: requests to the zone's quest adapter,
// triggers on its results and reads of a player's quest table.
// - AcceptQuest, CommitQuest, DropQuest (quest id typed in, forwarded even
//   when empty) and their Var forms (quest id computed; an empty one sends
//   nothing): the zone forwards the request for the player with Args.
// - UpdateQuestStatus(Var): the same with a sub-status Key and Value.
// - OnQuestAccepted, OnQuestCommitted, OnQuestDropped, OnQuestStateUpdated:
//   the zone's quest result events; TriggingUnit is the player and
//   TriggingQuestID the quest.
// - TriggingQuestIdentify, GetQuestField, GetQuestState, QuestAccepted,
//   QuestAcceptedSV: the firing's quest id and the player's quest records.
//
// A unit that is not a player makes the actions do nothing and the values
// give null or false. A zone without a quest adapter drops every request,
// and then no result event is ever raised.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/instance/quest_data.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/string_value.h"

namespace CommonAI::Zone::Helper {
CL_ENUM_DECLARE(QuestState);
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class UnitValue;

namespace quest_rows {
struct Accept;
struct Commit;
struct Drop;
struct Accepted;
struct Committed;
struct Dropped;
struct StateUpdated;
}  // namespace quest_rows

// A request with its quest id typed into the script.
template <class Row>
class QuestRequest : public AbstractAction {
  CL_REFLECT(QuestRequest)
  QuestRequest();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Quest;
  CommonLang::Ref<StringValue> Args;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

// A request with its quest id computed.
template <class Row>
class QuestRequestVar : public AbstractAction {
  CL_REFLECT(QuestRequestVar)
  QuestRequestVar();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<StringValue> QuestID;
  CommonLang::Ref<StringValue> Args;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

using AcceptQuest = QuestRequest<quest_rows::Accept>;
using CommitQuest = QuestRequest<quest_rows::Commit>;
using DropQuest = QuestRequest<quest_rows::Drop>;
using AcceptQuestVar = QuestRequestVar<quest_rows::Accept>;
using CommitQuestVar = QuestRequestVar<quest_rows::Commit>;
using DropQuestVar = QuestRequestVar<quest_rows::Drop>;

class UpdateQuestStatus : public AbstractAction {
  CL_REFLECT(UpdateQuestStatus)
  UpdateQuestStatus();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Quest;
  CommonLang::Ref<StringValue> Key;
  CommonLang::Ref<StringValue> Value;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class UpdateQuestStatusVar : public AbstractAction {
  CL_REFLECT(UpdateQuestStatusVar)
  UpdateQuestStatusVar();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<StringValue> QuestID;
  CommonLang::Ref<StringValue> Key;
  CommonLang::Ref<StringValue> Value;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

// A quest result event of the script's zone.
template <class Row>
class QuestTrigger : public AbstractTrigger {
  CL_REFLECT(QuestTrigger)
  QuestTrigger() = default;

  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;
};

using OnQuestAccepted = QuestTrigger<quest_rows::Accepted>;
using OnQuestCommitted = QuestTrigger<quest_rows::Committed>;
using OnQuestDropped = QuestTrigger<quest_rows::Dropped>;
using OnQuestStateUpdated = QuestTrigger<quest_rows::StateUpdated>;

// The firing's TriggingQuestID (none outside a quest firing).
class TriggingQuestIdentify : public StringValue {
  CL_REFLECT(TriggingQuestIdentify)
  TriggingQuestIdentify() = default;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The player's quest attribute under Key; none when anything is missing.
class GetQuestField : public StringValue {
  CL_REFLECT(GetQuestField)
  GetQuestField();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<StringValue> QuestID;
  CommonLang::Ref<StringValue> Key;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The player holds the quest in ExpectState (a quest not held is in no
// state, not even Uncharted).
class GetQuestState : public BooleanValue {
  CL_REFLECT(GetQuestState)
  GetQuestState();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<StringValue> QuestID;
  Helper::QuestState ExpectState = Helper::QuestState::Accepted;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class QuestAccepted : public BooleanValue {
  CL_REFLECT(QuestAccepted)
  QuestAccepted();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Quest;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class QuestAcceptedSV : public BooleanValue {
  CL_REFLECT(QuestAcceptedSV)
  QuestAcceptedSV();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<StringValue> QuestID;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
