#include "im/standalone/image_tools.h"

#include "platform/engine/component.h"

using Platform::Assets::Texture;
using Platform::Engine::Routine;

std::shared_ptr<Texture> ImageTools::loadBmp(const std::string&) { return nullptr; }
std::shared_ptr<Texture> ImageTools::ReadBmp(std::span<const uint8_t>, const std::string&) { return nullptr; }
Routine ImageTools::LoadImageFunc(std::string, TextureCallback) { co_return; }
Routine ImageTools::compressImageFunc(std::shared_ptr<Texture>, float, float, TextureCallback) { co_return; }
std::optional<ImageTools::Size> ImageTools::ShrinkSize(int32_t, int32_t, float, float) { return std::nullopt; }
std::string ImageTools::ImageName(const std::string&) { return {}; }
void ImageTools::createThumImage(const std::string&, PathCallback) {}
void ImageTools::LoadImage(const std::string&, TextureCallback) {}
void ImageTools::CompressImage(std::shared_ptr<Texture>, int32_t, int32_t, TextureCallback) {}
void ImageTools::Test(TextureCallback) {}
void ImageTools::SetRoutineHost(Platform::Engine::Behaviour*) noexcept {}
std::string ImageTools::ThumFolder() { return {}; }
void ImageTools::SetThumFolder(std::string) {}
std::vector<uint8_t> ImageTools::EncodeToJPG(const Texture&) { return {}; }
std::shared_ptr<Texture> ImageTools::ReadJpg(std::span<const uint8_t>, const std::string&) { return nullptr; }
int32_t ImageTools::_4ByteToInt(std::span<const uint8_t>, size_t) { return 0; }
int32_t ImageTools::_2ByteToInt(std::span<const uint8_t>, size_t) { return 0; }
void ImageTools::ResetForTests() {}
