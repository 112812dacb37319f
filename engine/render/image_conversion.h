#pragma once
// Encoding textures as image files and decoding image files into textures.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture2D;

// Turns pictures into image files and back.
class ImageConversion {
 public:
  // A PNG file of the texture: 8-bit RGB (alpha dropped, as the captures are 24-bit), rows from the top.
  // The image data is stored without compression, which every PNG reader accepts.
  static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);

  // Decodes a PNG file of any colour type and bit depth into the texture, resized to the image; an image
  // without alpha reads as opaque. Answers false, leaving the texture as it was, for bytes that are not a
  // whole PNG file or for an image wider or taller than kMaxImageSide.
  static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> data);

  // The largest side LoadImage accepts: a small file must not make us allocate gigabytes.
  static constexpr int kMaxImageSide = 16384;
};

}  // namespace engine
