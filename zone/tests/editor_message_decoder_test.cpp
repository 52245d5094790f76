/*
 * Checks the text form of editor messages: an object is written as XML, and the XML's bytes are
 * coded as Base64. The tests start with the Base64 step alone, then feed the decoder text that
 * breaks at the Base64, XML or type stage, and expect a different exception for broken XML than
 * for the other two. Valid messages are encoded, decoded and encoded again, with single fields
 * read back afterwards. The colour helpers of the terrain brush message are tested last.
 */
#include "zone/editor/editor_message_decoder.h"

#include <gtest/gtest.h>

#include "base/binding/type_of.h"
#include "base/binding/xml_util.h"
#include "zone/editor/base64_internal.h"
#include "zone/editor/editor_messages.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/editor/unit_data.h"

namespace CommonAI::Zone::ZoneEditor {
namespace {

using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;

std::string TextOf(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(EditorMessageDecoderTest, Base64MatchesTheStandardVectors) {
  // The rows cover each padding case: a remainder of one byte ends in "==", of two bytes in "=",
  // and of none in no padding.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    const auto* p = reinterpret_cast<const uint8_t*>(plain.data());
    EXPECT_EQ(detail::EncodeBase64(std::span<const uint8_t>(p, plain.size())), coded);
    EXPECT_EQ(TextOf(detail::DecodeBase64(coded)), plain);
  }
  // Blanks, tabs and line breaks are skipped before, between and after the groups of four.
  EXPECT_EQ(TextOf(detail::DecodeBase64(" Zm9v\r\nYmFy\t")), "foobar");
}

TEST(EditorMessageDecoderTest, RefusesMalformedBase64) {
  // "Zm9" and "Zm9vYg=" are no multiple of four characters long. "Zm9v!A==" has the right length,
  // so only the '!' is at fault. The others put padding first, use too much of it, or follow it
  // with data.
  const char* bad[] = {"Zm9", "Zm9v!A==", "Zg=a", "Z===", "=Zg=", "Zm9vYg=", "Zm9vY=g="};
  for (const char* text : bad) {
    EXPECT_THROW(detail::DecodeBase64(text), CommonLang::FormatException) << text;
    EXPECT_THROW(EditorMessageDecoder::DecodeMessage(text), CommonLang::FormatException) << text;
  }
}

// Wraps raw XML as valid Base64, so that a refusal must come from the XML or the type and not from
// the coding.
std::string Encode(const std::string& xml) {
  const auto* p = reinterpret_cast<const uint8_t*>(xml.data());
  return detail::EncodeBase64(std::span<const uint8_t>(p, xml.size()));
}

TEST(EditorMessageDecoderTest, RefusesDocumentsThatAreNoMessage) {
  // Empty text is valid Base64 for zero bytes, so it fails only later, as a document without a
  // root.
  EXPECT_THROW(EditorMessageDecoder::DecodeMessage(Encode("")), CommonLang::XmlException);
  EXPECT_THROW(EditorMessageDecoder::DecodeMessage(Encode("<MsgShowTerrain type=\"")),
               CommonLang::XmlException);
  // These parse as XML but name a class that is no message, a class that does not exist, or no
  // class at all, hence FormatException and not XmlException.
  const char* foreign[] = {
      "<ZoneInfo type=\"CommonAI.Zone.ZoneInfo\" />",
      "<Nothing type=\"No.Such.Class\" />",
      "<MsgShowTerrain><Show>True</Show></MsgShowTerrain>",
  };
  for (const char* xml : foreign)
    EXPECT_THROW(EditorMessageDecoder::DecodeMessage(Encode(xml)), CommonLang::FormatException)
        << xml;
}

// Decoding gives an object of the message's class that encodes to the
// same text.
void ExpectRoundTrip(const Ref<Object>& msg) {
  const std::string text = EditorMessageDecoder::EncodeMessage(msg);
  const Ref<Object> back = EditorMessageDecoder::DecodeMessage(text);
  // ASSERT leaves only this helper, so the caller's loop goes on with the next message.
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(&CommonLang::TypeOf(*back), &CommonLang::TypeOf(*msg));
  // Comparing the two texts covers nested objects without needing an equality method on each
  // class.
  EXPECT_EQ(EditorMessageDecoder::EncodeMessage(back), text);
}

TEST(EditorMessageDecoderTest, MessagesRoundTrip) {
  // The constant is too large for a positive int32_t, so this also sends a negative number through
  // the XML.
  auto flag = New<RspZoneFlagChanged>(3, -4, static_cast<int32_t>(0xFF00FF00u));
  auto batch = New<RspZoneFlagBathChanged>();
  batch->Flags->Add(New<RspZoneFlagChanged>(1, 2, 3));
  batch->Flags->Add(flag);
  auto moved = New<RspObjectPositionChanged>();
  // Names outside ASCII check that text survives the step from characters to bytes and back.
  moved->Name = "北门";
  moved->x = 1.5f;
  moved->y = -2.25f;
  auto scene = New<MsgSetScene>();
  scene->ProjectName = "p";
  scene->Data = New<ZoneInfo>(2, 1, 16, 16);
  // The last lines of the test read this cell back with the same indexes, so swapped axes would
  // not go unnoticed.
  scene->Data->mTerrainMatrix->At(1, 0) = -1;
  auto brush = New<MsgSetTerrainBrush>();
  brush->Brush = MsgSetTerrainBrush::BrushType::Rectangle;
  brush->Size = 3;
  auto item = New<MsgPutItem>();
  item->Data = New<ItemData>();
  item->Data->ItemTemplateID = 2001;
  item->Item = New<ItemTemplate>(2001);
  auto unit = New<MsgPutUnit>();
  unit->Data = New<UnitData>();
  unit->Data->Name = "守卫";
  unit->Data->UnitTemplateID = 1001;
  unit->Data->UnitLevel = 3;
  unit->UnitData = New<UnitInfo>();
  unit->UnitData->ID = 1001;
  unit->UnitData->Name = "哥布林";
  // Some messages stay as constructed, such as the second MsgPutUnit, so that members nobody
  // filled make the trip too.
  const Ref<Object> messages[] = {New<RspEditorState>(),
                                  flag,
                                  batch,
                                  moved,
                                  New<RspCameraChanged>(),
                                  scene,
                                  brush,
                                  item,
                                  unit,
                                  New<MsgPutUnit>(),
                                  New<MsgSelectObject>(),
                                  New<MsgSetEditorMode>()};
  for (const auto& msg : messages) {
    SCOPED_TRACE(CommonLang::TypeOf(*msg).FullName());
    ExpectRoundTrip(msg);
  }

  // ExpectRoundTrip compares encoded texts only, and a field the encoder leaves out would be
  // missing from both. The checks from here on therefore read values from the decoded objects.
  const auto back = std::dynamic_pointer_cast<RspZoneFlagChanged>(
      EditorMessageDecoder::DecodeMessage(EditorMessageDecoder::EncodeMessage(flag)));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Equals(*flag));
  // Differs from flag in the third value alone, which shows that Equals looks at it.
  EXPECT_FALSE(RspZoneFlagChanged(3, -4, 0).Equals(*flag));

  const auto brushBack = std::dynamic_pointer_cast<MsgSetTerrainBrush>(
      EditorMessageDecoder::DecodeMessage(EditorMessageDecoder::EncodeMessage(brush)));
  ASSERT_NE(brushBack, nullptr);
  EXPECT_EQ(brushBack->Brush, MsgSetTerrainBrush::BrushType::Rectangle);
  // The test did not set ARGB, so this is the default coming back.
  EXPECT_EQ(brushBack->ARGB, 0x7F00FF00);

  const auto unitBack = std::dynamic_pointer_cast<MsgPutUnit>(
      EditorMessageDecoder::DecodeMessage(EditorMessageDecoder::EncodeMessage(unit)));
  ASSERT_NE(unitBack, nullptr);
  ASSERT_NE(unitBack->Data, nullptr);
  EXPECT_EQ(unitBack->Data->Name, "守卫");
  EXPECT_EQ(unitBack->Data->UnitTemplateID, 1001);
  EXPECT_EQ(unitBack->Data->UnitLevel, 3);
  ASSERT_NE(unitBack->UnitData, nullptr);
  EXPECT_EQ(unitBack->UnitData->ID, 1001);
  EXPECT_EQ(unitBack->UnitData->Name, "哥布林");

  const auto sceneBack = std::dynamic_pointer_cast<MsgSetScene>(
      EditorMessageDecoder::DecodeMessage(EditorMessageDecoder::EncodeMessage(scene)));
  ASSERT_NE(sceneBack, nullptr);
  int32_t cell = 0;
  EXPECT_TRUE(sceneBack->Data->TryGetFlag(1, 0, cell));
  EXPECT_EQ(cell, -1);
}

TEST(EditorMessageDecoderTest, XmlTextIsCompactWithoutDeclaration) {
  const std::string text = EditorMessageDecoder::EncodeMessage(New<RspTerrainBrushChanged>());
  // Pins the exact text: no XML declaration, no white space between elements, and the full class
  // name in the type attribute.
  EXPECT_EQ(TextOf(detail::DecodeBase64(text)),
            "<RspTerrainBrushChanged type=\"CommonAI.Zone.ZoneEditor.RspTerrainBrushChanged\">"
            "<Size>1</Size></RspTerrainBrushChanged>");
  EXPECT_THROW(EditorMessageDecoder::EncodeMessage(nullptr), CommonLang::ArgumentNullException);
}

TEST(EditorMessageDecoderTest, BrushColourHelpers) {
  // Alpha comes first: the bytes 7F 00 FF 00 give 127/255, 0, 1, 0.
  const auto argb = MsgSetTerrainBrush::ToARGB_F(0x7F00FF00);
  EXPECT_EQ(argb[0], 127.0f / 255.0f);
  EXPECT_EQ(argb[1], 0.0f);
  EXPECT_EQ(argb[2], 1.0f);
  EXPECT_EQ(argb[3], 0.0f);
  // Here alpha comes last: the bytes 80 FF 40 01 are alpha 128, red 255, green 64 and blue 1, and
  // give 1, 64/255, 1/255, 128/255.
  const auto rgba = MsgSetTerrainBrush::ToRGBA_F(static_cast<int32_t>(0x80FF4001u));
  EXPECT_EQ(rgba[0], 1.0f);
  EXPECT_EQ(rgba[1], 64.0f / 255.0f);
  EXPECT_EQ(rgba[2], 1.0f / 255.0f);
  EXPECT_EQ(rgba[3], 128.0f / 255.0f);
  EXPECT_EQ(static_cast<uint32_t>(MsgSetTerrainBrush::FromRGBA_F(rgba)), 0x80FF4001u);

  // Every byte value comes back through the f32 forms, in every position.
  for (uint32_t v = 0; v < 256; ++v) {
    // Each of the four expressions takes all 256 values as v runs, so each byte position sees each
    // value. For v = 1 the colour is 01 FE 01 5B.
    const auto colour = static_cast<int32_t>(v << 24 | (255 - v) << 16 | v << 8 | (v ^ 0x5A));
    EXPECT_EQ(MsgSetTerrainBrush::FromARGB_F(MsgSetTerrainBrush::ToARGB_F(colour)), colour) << v;
    EXPECT_EQ(MsgSetTerrainBrush::FromRGBA_F(MsgSetTerrainBrush::ToRGBA_F(colour)), colour) << v;
  }
  // No clamping: a red of 2 spills into the alpha byte.
  EXPECT_EQ(MsgSetTerrainBrush::FromARGB_F({0.0f, 2.0f, 0.0f, 0.0f}), 0x01FE0000);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor
