#include "base/tests/support/stream_records.h"

namespace CommonLangStreamTest {

CL_TYPE(Sample, "CommonLangStreamTest.Sample", IExternalizable) {
  CL_FIELDS(t, ID, Name, Scale, Delta, Child);
}
CL_TYPE(DerivedSample, "CommonLangStreamTest.DerivedSample", Sample) {
  CL_FIELDS(t, Extra);
}
CL_TYPE(Other, "CommonLangStreamTest.Other", IExternalizable) {
  CL_FIELDS(t, Value);
}
CL_TYPE(Plain, "CommonLangStreamTest.Plain") {}
CL_TYPE(PingMessage, "CommonLangStreamTest.PingMessage", NetMessage) {
  CL_FIELDS(t, Text);
}
CL_ENUM(Small, "CommonLangStreamTest.Small", Zero, One, Two, Big) {}
CL_ENUM(Color, "CommonLangStreamTest.Color", None, Red, Blue, Minus) {}

void Sample::WriteExternal(IOutputStream& output) {
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutF32(Scale);
  output.PutVS32(Delta);
  output.PutExt(Child);
}

void Sample::ReadExternal(IInputStream& input) {
  ID = input.GetS32();
  Name = input.GetUTF();
  Scale = input.GetF32();
  Delta = input.GetVS32();
  Child = input.GetExt<Sample>();
}

void DerivedSample::WriteExternal(IOutputStream& output) {
  Sample::WriteExternal(output);
  output.PutS32(Extra);
}

void DerivedSample::ReadExternal(IInputStream& input) {
  Sample::ReadExternal(input);
  Extra = input.GetS32();
}

}  // namespace CommonLangStreamTest
