/*
 * Keeps an image over each placeholder in two stages that share the two index lists and imagePool
 * by position. UpdateQuadImage scans the text, works out which vertices each placeholder owns and
 * readies the images; OnPopulateMesh then reads those vertices from the built mesh, moves the
 * images there and flattens the placeholder quads. CheckTextValue touches no label: it only
 * converts a string.
 */
#include "chat/ui/emoji_text.h"

#include <algorithm>

#include "base/lang/utf.h"
#include "chat/ui/emoji_markup.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/vertex_helper.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Image;

constexpr std::string_view kEmojiTextLogTag = "聊天";
constexpr std::string_view kEmojiTextLogText = "图文混排";

}  // namespace

void EmojiText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<EmojiText, LangText>("EmojiText", "EmojiText");
}

void EmojiText::Awake() {
  LangText::Awake();
  // A template's text arrives without a dirty mark; lay its images out now.
  UpdateQuadImage();
}

void EmojiText::SetVerticesDirty() {
  LangText::SetVerticesDirty();
  UpdateQuadImage();
}

void EmojiText::SetText(const CommonLang::Str& value, const LangIds& showLang) {
  Fun::Log(Fun::Tag{std::string(kEmojiTextLogTag)}, std::string(kEmojiTextLogText) + value.str());
  LangText::SetText(value, showLang);
}

void EmojiText::UpdateQuadImage() {
  imagesMatchIndex.clear();
  imageVertexIndex.clear();
  Platform::Engine::SceneObject& self = GetSceneObject();
  Platform::Engine::RectTransform* rect = GetRectTransform();
  const std::vector<EmojiMarkup::Match> matches = EmojiMarkup::FindQuadTags(GetText());
  for (const EmojiMarkup::Match& match : matches) {
    // regularLength is 26, so two adjoining placeholders start at 0 and 26. The first has c = 1,
    // giving stream vertex 5 and mesh vertex 3; the second has c = 26 - 25 + 1 = 2, giving 11 and
    // 7. The stream holds six vertices a slot, the mesh four, and both numbers name the slot's
    // last one.
    const int32_t k = static_cast<int32_t>(imagesMatchIndex.size());
    // Each earlier placeholder is laid out as one slot.
    const int32_t c = match.index < regularLength ? match.index + 1
                                                  : match.index - k * (regularLength - 1) + 1;
    imagesMatchIndex.push_back(6 * c - 1);
    imageVertexIndex.push_back(4 * c - 1);

    // Dead handles go first, so the pool's size counts live images and the dereference below
    // holds.
    std::erase_if(imagePool, [](const Handle<Image>& image) { return !image; });
    if (imagePool.empty()) imagePool = self.GetComponentsInChildren<Image>(false);
    if (imagePool.size() < imagesMatchIndex.size() && rect != nullptr) {
      Handle<Platform::Engine::SceneObject> made = self.GetRuntime().CreateUIObject("Image", rect);
      made->SetLayer(self.GetLayer());
      Platform::Engine::Transform& placed = made->GetTransform();
      placed.SetLocalPosition({0, 0, 0});
      placed.SetLocalRotation({});
      placed.SetLocalScale({1, 1, 1});
      imagePool.push_back(made->AddComponent<Image>());
    }
    if (static_cast<size_t>(k) >= imagePool.size()) continue;
    Image& image = *imagePool[static_cast<size_t>(k)];
    const float size = static_cast<float>(GetFontSize());
    if (Platform::Engine::RectTransform* imageRect = image.GetRectTransform())
      imageRect->SetSizeDelta({size, size});
    image.SetEnabled(true);
  }
  for (size_t i = imagesMatchIndex.size(); i < imagePool.size(); ++i)
    if (Image* image = imagePool[i].Get()) image->SetEnabled(false);
}

void EmojiText::OnPopulateMesh(Platform::Engine::VertexHelper& toFill) {
  LangText::OnPopulateMesh(toFill);
  std::vector<Platform::Engine::UIVertex> stream;
  toFill.GetUIVertexStream(stream);
  // The lists outgrow the pool when no image could be made, so only existing pairs are placed.
  const size_t placed = std::min(imagesMatchIndex.size(), imagePool.size());
  for (size_t i = 0; i < placed; ++i) {
    const int32_t at = imagesMatchIndex[i];
    // A slot the label built no vertices for is passed over; its image keeps its former position.
    if (at < 0 || static_cast<size_t>(at) >= stream.size()) continue;
    Image* image = imagePool[i].Get();
    Platform::Engine::RectTransform* imageRect = image != nullptr ? image->GetRectTransform() : nullptr;
    if (imageRect == nullptr) continue;
    const Platform::Engine::UIVertex& v = stream[static_cast<size_t>(at)];
    const Platform::Engine::Vector2 size = imageRect->GetSizeDelta();
    // The vertex is taken as the image's top left corner: at size 20 the image's centre goes 10
    // right and 10 down, then 4 further down.
    imageRect->SetAnchoredPosition({v.position.x + size.x * 0.5f, v.position.y - size.y * 0.5f - 4});
    // The placeholder's quad collapses to a point under the image.
    Platform::Engine::UIVertex collapsed = v;
    collapsed.uv = {};
    const int32_t last = imageVertexIndex[i];
    for (int32_t j = 0; j < 4; ++j) toFill.TrySetUIVertex(collapsed, last - j);
  }
}

std::string EmojiText::CheckTextValue(std::string_view value) {
  const std::u16string units = CommonLang::Utf8ToUtf16(value);
  std::u16string out;
  size_t copied = 0;
  for (const EmojiMarkup::Match& match : EmojiMarkup::FindEmojiCodes(value)) {
    const CommonLang::Ref<ChatLookConfigParam> row =
        ConfigTools::GetChatLookConfigParamByEmojiID(CommonLang::Str(match.value));
    // A code without a row stays as typed: copied does not advance, so the next append takes it
    // along. For "a{12}b" and picture P, at is 1 and copied becomes 5, giving "a<quad name=P />b".
    if (row == nullptr) continue;
    const size_t at = static_cast<size_t>(match.index);
    out.append(units, copied, at - copied);
    out += CommonLang::Utf8ToUtf16("<quad name=" + row->ChatPictureID.str() + " />");
    copied = at + static_cast<size_t>(match.length);
  }
  out.append(units, copied);
  return CommonLang::Utf16ToUtf8(out);
}
