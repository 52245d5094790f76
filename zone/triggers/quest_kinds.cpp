/*
 * Implements the quest actions, triggers and values of event scripts. The plain requests and the
 * triggers are templates filled from row structs that hold the names, texts and target call, while
 * the sub-status actions and the values are written out as classes. An action resolves its Unit to
 * a player, evaluates its string operands and ends in a call on the zone; the values that take a
 * Unit resolve it the same way and read the player's quest records instead. Triggers hand the
 * firing arguments and the zone to a listen method of the adapter. The quest id is either typed
 * text or an expression evaluated at each run.
 */
#include "zone/triggers/quest_kinds.h"

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_player.h"

namespace CommonAI::Zone::Helper {

CL_ENUM(QuestState, "CommonAI.Zone.Helper.QuestState", Uncharted, Accepted, Commited) {}

}  // namespace CommonAI::Zone::Helper

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Helper::QuestData;
using Helper::QuestState;
using Instance::InstancePlayer;
using Instance::InstanceZone;

namespace {

constexpr const char* kQuestCategory = "任务";

Str Format(const char* pattern, std::initializer_list<CommonLang::FormatArg> args) {
  return Str(CommonLang::Format(pattern, args));
}

// The player `unit` evaluates to; null for no unit or another kind.
Ref<InstancePlayer> PlayerOf(const Ref<UnitValue>& unit, IEditorValueAdapter& adapter,
                             const EventArguments& args) {
  // Casting an empty pointer gives an empty pointer, so a single null test in the callers covers
  // both a missing unit and a unit of another kind.
  return std::dynamic_pointer_cast<InstancePlayer>(Eval(unit, adapter, args, "Unit"));
}

// Wraps fixed text in a constant value node, so a default operand is evaluated in the same way as
// any expression put in its place.
Ref<StringValue> Literal(const char* text) {
  return New<StringValue::VALUE>(Str(text));
}

}  // namespace

namespace quest_rows {

// The # operator turns the argument into text and adjacent literals join, so
// QUEST_KIND_NAME(DropQuest) gives "CommonAI.Zone.ZoneEditor.EventTrigger.DropQuest". Scripts are
// stored with these full names, so changing one cuts the link to scripts already saved.
#define QUEST_KIND_NAME(Kind) "CommonAI.Zone.ZoneEditor.EventTrigger." #Kind

// One row serves both request templates: kFullName and kDesc describe QuestRequest, the kVar pair
// describes QuestRequestVar, and kDisplay and Send are shared. A further request needs a row with
// the same members, its two instantiations, its aliases and its entries in RegisterQuestKinds.
struct Accept {
  static constexpr const char* kFullName = QUEST_KIND_NAME(AcceptQuest);
  static constexpr const char* kDesc = "接受任务(常量)";
  static constexpr const char* kVarFullName = QUEST_KIND_NAME(AcceptQuestVar);
  static constexpr const char* kVarDesc = "接受任务(变量)";
  static constexpr const char* kDisplay = "接受任务[{0}]";
  // The templates call Send without knowing the row, so each request row must keep this signature.
  // It takes references, which obliges the caller to rule out a null zone and a null player first.
  static void Send(InstanceZone& z, InstancePlayer& p, const Str& quest, const Str& args) {
    z.doAcceptQuest(p, quest, args);
  }
};

struct Commit {
  static constexpr const char* kFullName = QUEST_KIND_NAME(CommitQuest);
  static constexpr const char* kDesc = "提交完成任务(常量)";
  static constexpr const char* kVarFullName = QUEST_KIND_NAME(CommitQuestVar);
  static constexpr const char* kVarDesc = "提交完成任务(变量)";
  static constexpr const char* kDisplay = "完成任务[{0}]";
  static void Send(InstanceZone& z, InstancePlayer& p, const Str& quest, const Str& args) {
    z.doCommitQuest(p, quest, args);
  }
};

struct Drop {
  static constexpr const char* kFullName = QUEST_KIND_NAME(DropQuest);
  static constexpr const char* kDesc = "放弃任务(常量)";
  static constexpr const char* kVarFullName = QUEST_KIND_NAME(DropQuestVar);
  static constexpr const char* kVarDesc = "放弃任务(变量)";
  static constexpr const char* kDisplay = "放弃任务[{0}]";
  static void Send(InstanceZone& z, InstancePlayer& p, const Str& quest, const Str& args) {
    z.doDropQuest(p, quest, args);
  }
};

using Listen = void (EventTriggerAdapter::*)(const EventArguments&, InstanceZone&);

// A trigger row pairs a kind's name and text with a pointer to the adapter method that does the
// listening, so the choice of event is fixed at compile time.
struct Accepted {
  static constexpr const char* kFullName = QUEST_KIND_NAME(OnQuestAccepted);
  static constexpr const char* kText = "某个单位任务已接受";
  static constexpr Listen kListen = &EventTriggerAdapter::listen_GenericUnitQuestAccepted;
};

struct Committed {
  static constexpr const char* kFullName = QUEST_KIND_NAME(OnQuestCommitted);
  static constexpr const char* kText = "某个单位任务已完成";
  // The two sides use different words: Committed here goes to the adapter's Completed method, and
  // StateUpdated below goes to StatusChanged.
  static constexpr Listen kListen = &EventTriggerAdapter::listen_GenericUnitQuestCompleted;
};

struct Dropped {
  static constexpr const char* kFullName = QUEST_KIND_NAME(OnQuestDropped);
  static constexpr const char* kText = "某个单位任务已放弃";
  static constexpr Listen kListen = &EventTriggerAdapter::listen_GenericUnitQuestDropped;
};

struct StateUpdated {
  static constexpr const char* kFullName = QUEST_KIND_NAME(OnQuestStateUpdated);
  static constexpr const char* kText = "某个单位任务状态已更新";
  static constexpr Listen kListen = &EventTriggerAdapter::listen_GenericUnitQuestStatusChanged;
};

}  // namespace quest_rows

// ---- Requests ----

template <class Row>
const CommonLang::TypeMeta& QuestRequest<Row>::StaticType() {
  // KindType holds the description in function-local statics, so each Row gets a TypeMeta of its
  // own, built on the first call and returned again by later ones.
  return KindType<QuestRequest<Row>, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<QuestRequest<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, kQuestCategory);
        t.Field("Unit", &QuestRequest::Unit).template Attr<DescAttribute>("单位");
        t.Field("Quest", &QuestRequest::Quest).template Attr<DescAttribute>("任务ID");
        // Quest was entered by the Field call above; Member finds it again by name to attach a
        // second attribute.
        t.Member("Quest").template Attr<QuestIDAttribute>();
        t.Field("Args", &QuestRequest::Args).template Attr<DescAttribute>("参数");
      });
}

// Unit and Args get default nodes, so a newly made action already has something to evaluate for
// both. Quest gets none and has to be filled in by the script.
template <class Row>
QuestRequest<Row>::QuestRequest() : Unit(New<UnitValue::Trigging>()), Args(Literal("")) {}

template <class Row>
Str QuestRequest<Row>::ToString() const {
  // With Quest "q7" the Accept row gives "接受任务[q7]".
  return Format(Row::kDisplay, {Quest});
}

template <class Row>
void QuestRequest<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, api, args);
  if (player == nullptr) return;
  // Args is evaluated only once a player is known, so its expression does not run for any other
  // unit.
  const Str text = Eval(Args, api, args, "Args");
  // The zone is tested last: without one the request is dropped silently, although the operands
  // have been evaluated by then.
  if (InstanceZone* zone = api.ZoneAPI()) Row::Send(*zone, *player, Quest, text);
}

template <class Row>
const CommonLang::TypeMeta& QuestRequestVar<Row>::StaticType() {
  // Takes the kVar names of the row, because kFullName already belongs to QuestRequest and the two
  // forms must stay distinct in stored scripts.
  return KindType<QuestRequestVar<Row>, AbstractAction>(
      Row::kVarFullName, [](CommonLang::TypeBuilder<QuestRequestVar<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kVarDesc, kQuestCategory);
        t.Field("Unit", &QuestRequestVar::Unit).template Attr<DescAttribute>("单位");
        // Holds an expression and not the id text itself; unlike Quest in the typed form, it
        // carries no QuestIDAttribute.
        t.Field("QuestID", &QuestRequestVar::QuestID).template Attr<DescAttribute>("任务ID");
        t.Field("Args", &QuestRequestVar::Args).template Attr<DescAttribute>("参数");
      });
}

template <class Row>
QuestRequestVar<Row>::QuestRequestVar()
    : Unit(New<UnitValue::Trigging>()), QuestID(New<TriggingQuestIdentify>()), Args(Literal("")) {}

template <class Row>
Str QuestRequestVar<Row>::ToString() const {
  // No firing is at hand here, so the pattern shows the text of the QuestID expression and not the
  // id it would compute.
  return Format(Row::kDisplay, {Text(QuestID)});
}

template <class Row>
void QuestRequestVar<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, api, args);
  // Evaluated before the player test, so the QuestID expression runs even when the unit is not a
  // player. Args below waits until both the player and the id are usable.
  const Str quest = Eval(QuestID, api, args, "QuestID");
  if (player == nullptr || quest.IsNullOrEmpty()) return;
  const Str text = Eval(Args, api, args, "Args");
  if (InstanceZone* zone = api.ZoneAPI()) Row::Send(*zone, *player, quest, text);
}

// The template bodies are visible only in this source file, so these lines emit the code that
// other translation units link against. Each new request row needs a line for both templates.
template class QuestRequest<quest_rows::Accept>;
template class QuestRequest<quest_rows::Commit>;
template class QuestRequest<quest_rows::Drop>;
template class QuestRequestVar<quest_rows::Accept>;
template class QuestRequestVar<quest_rows::Commit>;
template class QuestRequestVar<quest_rows::Drop>;

CL_TYPE(UpdateQuestStatus, QUEST_KIND_NAME(UpdateQuestStatus), AbstractAction) {
  t.Attr<DescAttribute>("更新任务子状态(常量)", kQuestCategory);
  // CL_FIELDS enters the fields and the Member calls then look them up by name, so the strings
  // below must match the fields. Scripts are stored by public field names too, so a rename also
  // affects saved data.
  CL_FIELDS(t, Unit, Quest, Key, Value);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("Quest").Attr<DescAttribute>("任务ID");
  t.Member("Quest").Attr<QuestIDAttribute>();
  t.Member("Key").Attr<DescAttribute>("字段");
  t.Member("Value").Attr<DescAttribute>("值");
}

// Until they are replaced, Key and Value evaluate to the literal texts "key" and "value", and a
// run sends exactly those.
UpdateQuestStatus::UpdateQuestStatus()
    : Unit(New<UnitValue::Trigging>()), Key(Literal("key")), Value(Literal("value")) {}

Str UpdateQuestStatus::ToString() const {
  return Format("更新任务[{0}]状态{1}={2}", {Quest, Text(Key), Text(Value)});
}

// Only a missing player or zone stops the update: Quest, the key and the value are passed on as
// they are, even when empty. Key is evaluated before Value.
void UpdateQuestStatus::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, api, args);
  if (player == nullptr) return;
  const Str key = Eval(Key, api, args, "Key");
  const Str value = Eval(Value, api, args, "Value");
  if (InstanceZone* zone = api.ZoneAPI()) zone->doUpdateQuestStatus(*player, Quest, key, value);
}

CL_TYPE(UpdateQuestStatusVar, QUEST_KIND_NAME(UpdateQuestStatusVar), AbstractAction) {
  t.Attr<DescAttribute>("更新任务子状态(变量)", kQuestCategory);
  CL_FIELDS(t, Unit, QuestID, Key, Value);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("QuestID").Attr<DescAttribute>("任务ID");
  t.Member("Key").Attr<DescAttribute>("字段");
  t.Member("Value").Attr<DescAttribute>("值");
}

UpdateQuestStatusVar::UpdateQuestStatusVar()
    : Unit(New<UnitValue::Trigging>()),
      QuestID(New<TriggingQuestIdentify>()),
      Key(Literal("key")),
      Value(Literal("value")) {}

Str UpdateQuestStatusVar::ToString() const {
  return Format("更新任务[{0}]状态{1}={2}", {Text(QuestID), Text(Key), Text(Value)});
}

void UpdateQuestStatusVar::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, api, args);
  const Str quest = Eval(QuestID, api, args, "QuestID");
  // An empty computed id ends the action before Key and Value are evaluated. An empty key or
  // value, by contrast, does not stop the request.
  if (player == nullptr || quest.IsNullOrEmpty()) return;
  const Str key = Eval(Key, api, args, "Key");
  const Str value = Eval(Value, api, args, "Value");
  if (InstanceZone* zone = api.ZoneAPI()) zone->doUpdateQuestStatus(*player, quest, key, value);
}

// ---- Triggers ----

template <class Row>
const CommonLang::TypeMeta& QuestTrigger<Row>::StaticType() {
  return KindType<QuestTrigger<Row>, AbstractTrigger>(
      Row::kFullName, [](CommonLang::TypeBuilder<QuestTrigger<Row>>& t) {
        // A trigger has no fields of its own, so the description is just its text and category;
        // kText serves again as the editor text in ToString.
        t.template Attr<DescAttribute>(Row::kText, kQuestCategory);
      });
}

template <class Row>
Str QuestTrigger<Row>::ToString() const {
  return Str(Row::kText);
}

template <class Row>
void QuestTrigger<Row>::Listen(EventTriggerAdapter& api, const EventArguments& args) {
  // Applies the row's member pointer to this adapter; for OnQuestDropped this amounts to
  // api.listen_GenericUnitQuestDropped(args, *zone). The parentheses around api.*Row::kListen are
  // required, because a call binds tighter than the .* operator. Without a zone nothing is
  // listened for.
  if (InstanceZone* zone = api.ZoneAPI()) (api.*Row::kListen)(args, *zone);
}

template class QuestTrigger<quest_rows::Accepted>;
template class QuestTrigger<quest_rows::Committed>;
template class QuestTrigger<quest_rows::Dropped>;
template class QuestTrigger<quest_rows::StateUpdated>;

// ---- Values ----

CL_TYPE(TriggingQuestIdentify, QUEST_KIND_NAME(TriggingQuestIdentify), StringValue) {
  t.Attr<DescAttribute>("触发的任务ID", kQuestCategory);
}

// Reads the firing's arguments and ignores the adapter. As the default QuestID of the computed
// forms, it lets one script element follow whichever quest fired it.
Str TriggingQuestIdentify::GetValue(IEditorValueAdapter&, const EventArguments& args) {
  return args.TriggingQuestID;
}

Str TriggingQuestIdentify::ToString() const {
  return Str("触发的任务");
}

CL_TYPE(GetQuestField, QUEST_KIND_NAME(GetQuestField), StringValue) {
  t.Attr<DescAttribute>("单位任务子状态查询", kQuestCategory);
  CL_FIELDS(t, Unit, QuestID, Key);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("QuestID").Attr<DescAttribute>("任务ID");
  t.Member("Key").Attr<DescAttribute>("任务子状态字段");
}

GetQuestField::GetQuestField()
    : Unit(New<UnitValue::Trigging>()),
      QuestID(New<TriggingQuestIdentify>()),
      Key(Literal("key")) {}

// Walks from unit to player to quest record to attribute and returns a default Str at the first
// step that fails, so the caller cannot tell a quest that is not held from an attribute that is
// not set.
Str GetQuestField::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, adapter, args);
  if (player == nullptr) return Str();
  const Str quest = Eval(QuestID, adapter, args, "QuestID");
  const Str key = Eval(Key, adapter, args, "Key");
  // Both operands have been evaluated by this point, and an empty one ends the query before the
  // player's records are touched.
  if (quest.IsNullOrEmpty() || key.IsNullOrEmpty()) return Str();
  const Ref<QuestData> data = player->GetQuest(quest);
  if (data == nullptr) return Str();
  Str value;
  // TryGetValue delivers through its out parameter. On failure a fresh Str is returned, so the
  // result does not depend on what the failed lookup left in value.
  return data->Attributes.TryGetValue(key, value) ? value : Str();
}

Str GetQuestField::ToString() const {
  return Format("单位[{0}]任务[{1}]子状态[{2}]", {Text(Unit), Text(QuestID), Text(Key)});
}

CL_TYPE(GetQuestState, QUEST_KIND_NAME(GetQuestState), BooleanValue) {
  t.Attr<DescAttribute>("单位任务主状态判断", kQuestCategory);
  CL_FIELDS(t, Unit, QuestID, ExpectState);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("QuestID").Attr<DescAttribute>("任务ID");
  t.Member("ExpectState").Attr<DescAttribute>("预期任务状态");
}

// ExpectState keeps its in-class default, so a new query asks whether the firing's quest is in the
// Accepted state.
GetQuestState::GetQuestState()
    : Unit(New<UnitValue::Trigging>()), QuestID(New<TriggingQuestIdentify>()) {}

bool GetQuestState::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, adapter, args);
  if (player == nullptr) return false;
  const Str quest = Eval(QuestID, adapter, args, "QuestID");
  if (quest.IsNullOrEmpty()) return false;
  const Ref<QuestData> data = player->GetQuest(quest);
  // The null test must stay on the left, since && then skips the read of State. With ExpectState
  // at Accepted, a record in Commited gives false, and so does a missing record.
  return data != nullptr && data->State == ExpectState;
}

Str GetQuestState::ToString() const {
  return Format("单位[{0}]任务[{1}]状态是否为{2}", {Text(Unit), Text(QuestID), ExpectState});
}

CL_TYPE(QuestAccepted, QUEST_KIND_NAME(QuestAccepted), BooleanValue) {
  t.Attr<DescAttribute>("任务是否已接受", kQuestCategory);
  CL_FIELDS(t, Unit, Quest);
  t.Member("Unit").Attr<DescAttribute>("单位 - 某个单位");
  t.Member("Quest").Attr<DescAttribute>("任务ID");
  t.Member("Quest").Attr<QuestIDAttribute>();
}

QuestAccepted::QuestAccepted() : Unit(New<UnitValue::Trigging>()) {}

bool QuestAccepted::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, adapter, args);
  // The order matters: the null test guards the call, and an empty id gives false without asking
  // the player. The answer comes from IsQuestAccepted and not from comparing State as
  // GetQuestState does.
  return player != nullptr && !Quest.IsNullOrEmpty() && player->IsQuestAccepted(Quest);
}

Str QuestAccepted::ToString() const {
  return Format("任务[{0}]是否已接受", {Quest});
}

CL_TYPE(QuestAcceptedSV, QUEST_KIND_NAME(QuestAcceptedSV), BooleanValue) {
  t.Attr<DescAttribute>("任务是否已接受(变量)", kQuestCategory);
  CL_FIELDS(t, Unit, QuestID);
  t.Member("Unit").Attr<DescAttribute>("单位 - 某个单位");
  t.Member("QuestID").Attr<DescAttribute>("任务ID");
}

QuestAcceptedSV::QuestAcceptedSV()
    : Unit(New<UnitValue::Trigging>()), QuestID(New<TriggingQuestIdentify>()) {}

bool QuestAcceptedSV::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<InstancePlayer> player = PlayerOf(Unit, adapter, args);
  // Runs even without a player, whereas GetQuestState returns before it evaluates its QuestID.
  const Str quest = Eval(QuestID, adapter, args, "QuestID");
  return player != nullptr && !quest.IsNullOrEmpty() && player->IsQuestAccepted(quest);
}

Str QuestAcceptedSV::ToString() const {
  return Format("任务[{0}]是否已接受", {Text(QuestID)});
}

#undef QUEST_KIND_NAME

// Lists the aliases because a template is not itself a type: AcceptQuest and AcceptQuestVar are
// two separate entries made from one row. A kind added to this family has to be added here as
// well, or this function will not enter it into the module.
void RegisterQuestKinds(CommonLang::CodeModule& module) {
  module.Add<AcceptQuest, CommitQuest, DropQuest, UpdateQuestStatus, AcceptQuestVar, CommitQuestVar,
             DropQuestVar, UpdateQuestStatusVar, OnQuestAccepted, OnQuestCommitted, OnQuestDropped,
             OnQuestStateUpdated, TriggingQuestIdentify, GetQuestField, GetQuestState,
             QuestAccepted, QuestAcceptedSV>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
