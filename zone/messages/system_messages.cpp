/*
 * Carries the system messages over a stream and gathers the process figures for a status report. A
 * Ping takes the clock when it is made and a Pong brings the same number back. A PackEvent wraps
 * other messages: BeforeWrite has to run before WriteExternal and EndRead after ReadExternal,
 * since the stream methods here do not call these hooks themselves. ServerStatusB2C is filled from
 * a ProcessStatus through Update and then written like the rest.
 */
#include "zone/messages/system_messages.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>

#include "base/binding/message_type_attribute.h"
#include "base/ext/c_utils.h"
#include "base/io/io_stream.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"

namespace CommonAI::Zone {

using CommonLang::IMessage;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_TYPE(Ping, "CommonAI.Zone.Ping", Action, SystemMessage) {
  t.Attr<MessageTypeAttribute>(0x8600);
  CL_FIELDS(t, DayOfMS);
}
CL_TYPE(Pong, "CommonAI.Zone.Pong", Event, SystemMessage) {
  t.Attr<MessageTypeAttribute>(0x8601);
  CL_FIELDS(t, ClientTimeDayOfMS);
}
CL_TYPE(PackEvent, "CommonAI.Zone.PackEvent", Event, SystemMessage) {
  t.Attr<MessageTypeAttribute>(0x8602);
  CL_FIELDS(t, sequenceNo, events);
}
CL_TYPE(TestMessageBox, "CommonAI.Zone.TestMessageBox", Event, SystemMessage) {
  t.Attr<MessageTypeAttribute>(0x8603);
  CL_FIELDS(t, msg);
}
CL_TYPE(ServerStatusB2C, "CommonAI.Zone.ServerStatusB2C", Event, SystemMessage) {
  t.Attr<MessageTypeAttribute>(0x8604);
  CL_FIELDS(t, PID, PrivateMemorySize64, ActiveGameObjectCount, ActiveInstanceZoneCount);
}
CL_TYPE(ServerExceptionB2C, "CommonAI.Zone.ServerExceptionB2C", Event, SystemMessage) {
  t.Attr<MessageTypeAttribute>(0x8605);
  CL_FIELDS(t, Message, StackTrace);
}

// ---- Ping and pong ----

Ping::Ping() { Begin(); }

void Ping::Begin() {
  // Modular: only the low 32 bits of the clock travel.
  DayOfMS = static_cast<uint32_t>(CommonLang::CUtils::CurrentTimeMS());
}

// A fixed 32-bit value, echoed unchanged by Pong. Elapsed time has to be taken by unsigned 32-bit
// subtraction, which survives the wrap: sent at 4294967290 and answered at 10 gives 16 ms.
void Ping::WriteExternal(IOutputStream& output) { output.PutU32(DayOfMS); }
void Ping::ReadExternal(IInputStream& input) { DayOfMS = input.GetU32(); }

void Pong::WriteExternal(IOutputStream& output) { output.PutU32(ClientTimeDayOfMS); }
void Pong::ReadExternal(IInputStream& input) { ClientTimeDayOfMS = input.GetU32(); }

// ---- PackEvent ----

PackEvent::PackEvent() : events(New<List<Ref<IMessage>>>()) {}

void PackEvent::BeforeWrite(TemplateManager& templates) {
  if (events == nullptr) return;
  // The cast gives null both for a null entry and for a message that is no BattleMessage, so
  // either is passed over.
  for (const Ref<IMessage>& e : *events)
    if (auto* battle = dynamic_cast<BattleMessage*>(e.get())) battle->BeforeWrite(templates);
}

// Belongs after ReadExternal, when the list holds the messages just read.
void PackEvent::EndRead(TemplateManager& templates) {
  if (events == nullptr) return;
  for (const Ref<IMessage>& e : *events)
    if (auto* battle = dynamic_cast<BattleMessage*>(e.get())) battle->EndRead(templates);
}

void PackEvent::WriteExternal(IOutputStream& output) {
  output.PutVS32(sequenceNo);
  // Null entries are counted too, since each is still written. A list of three with one null is
  // sent with count 3 and read back as two messages.
  const int32_t count = events != nullptr ? events->Count() : 0;
  output.PutVS32(count);
  for (int32_t i = 0; i < count; ++i) output.PutExt((*events)[i]);
}

void PackEvent::ReadExternal(IInputStream& input) {
  sequenceNo = input.GetVS32();
  const int32_t count = input.GetVS32();
  // The count is not trusted for the allocation; a short body ends the read.
  const int32_t capacity = input.ReserveFor(count);
  if (events == nullptr) {
    events = New<List<Ref<IMessage>>>(capacity);
  } else {
    // The same list object is refilled, so anyone else holding events sees its content change.
    events->Clear();
    events->SetCapacity(capacity);
  }
  // Messages read before a failure stay in the list; the caller learns of the failure from the
  // rethrown exception.
  try {
    for (int32_t i = 0; i < count; ++i) {
      Ref<IMessage> e = input.GetExt<IMessage>();
      if (e != nullptr) events->Add(std::move(e));
    }
  } catch (const std::exception& e) {
    CommonLang::Console::WriteLine(CommonLang::ErrorMessage(e));
    // Only the library's own exceptions can name their kind; others are printed as plain
    // "Exception".
    const auto* own = dynamic_cast<const CommonLang::Exception*>(&e);
    std::string detail = std::string(own != nullptr ? own->KindName() : "Exception") + ": " + e.what();
    const std::string_view trace = CommonLang::ErrorStackTrace(e);
    if (!trace.empty()) detail += "\n" + std::string(trace);
    CommonLang::Console::WriteLine(detail);
    // A bare throw passes on the original object with its full type; throwing e would copy it as a
    // std::exception and lose that.
    throw;
  }
}

Str PackEvent::ToString() const { return Str("PackEvent: no=" + std::to_string(sequenceNo)); }

// ---- Reports ----

void TestMessageBox::WriteExternal(IOutputStream& output) { output.PutUTF(msg); }
void TestMessageBox::ReadExternal(IInputStream& input) { msg = input.GetUTF(); }

namespace {

// The "VmData:" line of /proc/self/status in bytes, or 0.
int64_t ReadPrivateDataBytes() {
  // If the file cannot be opened, the first getline fails and the function ends at the final
  // return of 0.
  std::ifstream status("/proc/self/status");
  std::string line;
  constexpr std::string_view kKey = "VmData:";
  while (std::getline(status, line)) {
    if (!line.starts_with(kKey)) continue;
    // from_chars does not skip leading blanks, so they are stepped over first. For "VmData:   2048
    // kB" it then reads 2048, stops at the space, and the result is 2097152.
    const char* p = line.data() + kKey.size();
    const char* end = line.data() + line.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    int64_t kb = 0;
    if (std::from_chars(p, end, kb).ec != std::errc() || kb < 0) return 0;
    // The bound is tested before multiplying, because signed overflow is undefined; a figure too
    // large for bytes is reported as 0.
    return kb <= INT64_MAX / 1024 ? kb * 1024 : 0;  // the kernel counts in kB
  }
  return 0;
}

}  // namespace

ProcessStatus ProcessStatus::GetCurrentProcess() {
  ProcessStatus out;
  out.Id = static_cast<int32_t>(::getpid());
  out.PrivateMemorySize64 = ReadPrivateDataBytes();
  return out;
}

void ServerStatusB2C::Update(const ProcessStatus& process) {
  PID = process.Id;
  PrivateMemorySize64 = process.PrivateMemorySize64;
}

void ServerStatusB2C::WriteExternal(IOutputStream& output) {
  output.PutVS32(PID);
  // The memory size needs the 64-bit form, as a process can hold more than an int32_t can count in
  // bytes.
  output.PutVS64(PrivateMemorySize64);
  output.PutVS32(ActiveGameObjectCount);
  output.PutVS32(ActiveInstanceZoneCount);
}

void ServerStatusB2C::ReadExternal(IInputStream& input) {
  PID = input.GetVS32();
  PrivateMemorySize64 = input.GetVS64();
  ActiveGameObjectCount = input.GetVS32();
  ActiveInstanceZoneCount = input.GetVS32();
}

void ServerExceptionB2C::WriteExternal(IOutputStream& output) {
  // Two plain strings in a row: the reader can tell them apart only by their order.
  output.PutUTF(Message);
  output.PutUTF(StackTrace);
}

void ServerExceptionB2C::ReadExternal(IInputStream& input) {
  Message = input.GetUTF();
  StackTrace = input.GetUTF();
}

}  // namespace CommonAI::Zone
