#include "zone/data/isn_data.h"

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

ISNData::ISNData() : mSN(idgen().NextID()) {}

void ISNData::SerialNumber(uint32_t value) {
  mSN = value;
  idgen().Regist(value);
}

void ISNData::WriteExternal(IOutputStream& output) { output.PutU32(mSN); }

void ISNData::ReadExternal(IInputStream& input) { SerialNumber(input.GetU32()); }

}  // namespace CommonAI::Zone
