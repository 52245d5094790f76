#pragma once

// System messages: handled by the zone's system-message step (actions) or
// meant for the connection rather than a unit (events): ping and pong, a
// pack of events sent as one, a test message box, and a battle server's
// status and exception reports.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/net_message.h"
#include "base/lang/list.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::List;

// Carries the sender's clock; the zone answers with a Pong holding it.
class Ping : public Action, public SystemMessage {
  CL_REFLECT(Ping)
  // Takes the current time.
  Ping();

  // The current time in milliseconds, cut to 32 bits.
  uint32_t DayOfMS = 0;

  // Sets DayOfMS to the current time again.
  void Begin();

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class Pong : public Event, public SystemMessage {
  CL_REFLECT(Pong)
  Pong() = default;
  // Answers `ping` with its time.
  explicit Pong(const Ping& ping) : ClientTimeDayOfMS(ping.DayOfMS) {}

  uint32_t ClientTimeDayOfMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// Messages sent as one, numbered by `sequenceNo`.
class PackEvent : public Event, public SystemMessage {
  CL_REFLECT(PackEvent)
  PackEvent();

  int32_t sequenceNo = 0;
  Ref<List<Ref<CommonLang::IMessage>>> events;

  // Each message of the pack that is a BattleMessage gets the same call,
  // in list order.
  void BeforeWrite(TemplateManager& templates) override;
  void EndRead(TemplateManager& templates) override;
  // None `events` is written as no messages; a none entry as id 0.
  void WriteExternal(IOutputStream& output) override;
  // Replaces the list's content; an id 0 adds no entry. A message that
  // fails to read is reported on the console, then the error passes on.
  void ReadExternal(IInputStream& input) override;

  // "PackEvent: no=" and the number.
  Str ToString() const override;
};

// A text for the client to show.
class TestMessageBox : public Event, public SystemMessage {
  CL_REFLECT(TestMessageBox)
  TestMessageBox() = default;
  explicit TestMessageBox(Str text) : msg(std::move(text)) {}

  Str msg;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// What a status report tells of one operating-system process.
struct ProcessStatus {
  int32_t Id = 0;
  int64_t PrivateMemorySize64 = 0;

  // Reads this process: its id, and its private data size from
  // /proc/self/status (0 where that cannot be read).
  static ProcessStatus GetCurrentProcess();
};

class ServerStatusB2C : public Event, public SystemMessage {
  CL_REFLECT(ServerStatusB2C)
  int32_t PID = 0;
  int64_t PrivateMemorySize64 = 0;
  int32_t ActiveGameObjectCount = 0;
  int32_t ActiveInstanceZoneCount = 0;

  // Fills PID and PrivateMemorySize64 from `process`; the two counts are
  // the caller's to fill.
  void Update(const ProcessStatus& process);

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class ServerExceptionB2C : public Event, public SystemMessage {
  CL_REFLECT(ServerExceptionB2C)
  ServerExceptionB2C() = default;
  ServerExceptionB2C(Str message, Str stackTrace) : Message(std::move(message)), StackTrace(std::move(stackTrace)) {}

  Str Message;
  Str StackTrace;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
