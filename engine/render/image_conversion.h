#pragma once
// Encoding textures as image files.

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

// Turns pictures into image files.
class ImageConversion {
 public:
  // A PNG file of the texture: 8-bit RGB (alpha dropped, as the captures are 24-bit), rows from the top.
  // The image data is stored without compression, which every PNG reader accepts.
  static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
};

}  // namespace engine
