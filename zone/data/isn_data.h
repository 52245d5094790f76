#pragma once

// ISNData: a template record that messages refer to by serial number. Every
// record draws its serial from one process-wide generator when it is made
// (through blocks the generator hands each thread, so a thread's records
// count up and no two records anywhere share a made serial); the catalogue
// indexes them (TemplateManager::Rehash) so that a receiver can
// resolve a serial back to its shared record.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/containers/id_generator.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;

class ISNData : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(ISNData)
  ISNData();

  uint32_t SerialNumber() const { return mSN; }
  // Stores the serial and raises the generator to it, so that later records
  // never collide with one read from data.
  void SerialNumber(uint32_t value);
  void RegenSerialNumber(uint32_t value) { SerialNumber(value); }

  void WriteExternal(IOutputStream& output) override;
  // Reads the serial into the record and raises the generator to it (a
  // record read from a file must not share its serial with a later one).
  void ReadExternal(IInputStream& input) override;

  static CommonLang::IDGenerator& idgen();

 protected:
  // Copies share nothing but may keep the serial: the clone helpers of the
  // records say which.
  ISNData(const ISNData&) = default;
  ISNData& operator=(const ISNData&) = default;

 private:
  uint32_t mSN;
};

}  // namespace CommonAI::Zone
