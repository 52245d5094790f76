#include "zone/data/isn_data.h"

#include <atomic>

#include "base/binding/type_builder.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonAI::Zone {

CL_ABSTRACT_TYPE(ISNData, "CommonAI.Zone.ISNData", CommonLang::IExternalizable) {
  t.Property("SerialNumber", static_cast<uint32_t (ISNData::*)() const>(&ISNData::SerialNumber),
             static_cast<void (ISNData::*)(uint32_t)>(&ISNData::SerialNumber))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::IgnoreClone);
}

CommonLang::IDGenerator& ISNData::idgen() {
  static CommonLang::IDGenerator generator;
  return generator;
}

namespace {

// Serials come to each thread in blocks from the generator: battles on many
// threads make records (clones of templates) by the hundred, and one
// generator's lock and counter went from core to core at every record. A
// thread hands out its block in order, so its records still count up.
constexpr uint32_t kSerialBlock = 256;

// The highest serial read from data so far: a thread whose block has not
// passed it yet takes a new block above it, so no later record meets one
// read from data.
std::atomic<uint32_t> gHighestRead{0};
// The generator's count as far as this file has seen it move (never above
// it): a serial at or below it needs no raise, so the clones that keep
// their source's serial do not take the generator's lock.
std::atomic<uint32_t> gGeneratorAtLeast{0};

void RaiseTo(std::atomic<uint32_t>& mark, uint32_t value) {
  uint32_t seen = mark.load(std::memory_order_relaxed);
  while (seen < value && !mark.compare_exchange_weak(seen, value, std::memory_order_release)) {
  }
}

struct SerialBlock {
  uint32_t next = 0;
  uint32_t left = 0;
};

uint32_t NextSerial() {
  thread_local SerialBlock block;
  if (block.left == 0 || block.next <= gHighestRead.load(std::memory_order_acquire)) {
    block.next = ISNData::idgen().NextIDs(kSerialBlock);
    block.left = kSerialBlock;
    RaiseTo(gGeneratorAtLeast, block.next + (kSerialBlock - 1));
  }
  --block.left;
  return block.next++;  // unsigned: wraps to 0 as the generator's do
}

}  // namespace

ISNData::ISNData() : mSN(NextSerial()) {}

void ISNData::SerialNumber(uint32_t value) {
  mSN = value;
  if (value > gGeneratorAtLeast.load(std::memory_order_acquire)) {
    idgen().Regist(value);
    RaiseTo(gGeneratorAtLeast, value);
  }
  RaiseTo(gHighestRead, value);
}

void ISNData::WriteExternal(IOutputStream& output) { output.PutU32(mSN); }

void ISNData::ReadExternal(IInputStream& input) { SerialNumber(input.GetU32()); }

}  // namespace CommonAI::Zone
