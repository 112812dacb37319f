#include "engine/render/image_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {
namespace {

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

// A minimal PNG reader for what the encoder writes: its chunks, and the image data of stored blocks.
struct DecodedPng {
  std::vector<std::string> chunks;
  std::vector<std::uint32_t> crcs;
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> raw;  // rows with their filter bytes
  std::uint32_t adler = 0;

  explicit DecodedPng(const std::vector<std::uint8_t>& png) {
    std::vector<std::uint8_t> zlib;
    for (std::size_t at = 8; at + 12 <= png.size();) {
      const std::uint32_t size = BigEndian(png, at);
      chunks.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
      const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
      if (chunks.back() == "IHDR") header.assign(data, data + size);
      if (chunks.back() == "IDAT") zlib.insert(zlib.end(), data, data + size);
      crcs.push_back(BigEndian(png, at + 8 + size));
      at += 12 + size;
    }
    width = BigEndian(header, 0);
    height = BigEndian(header, 4);
    std::size_t at = 2;  // past the zlib header
    bool last = false;
    while (!last) {
      last = zlib[at] & 1;
      const std::size_t size = zlib[at + 1] | (zlib[at + 2] << 8);
      const std::size_t check = zlib[at + 3] | (zlib[at + 4] << 8);
      EXPECT_EQ(size ^ 0xFFFF, check);
      raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
                 zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + size));
      at += 5 + size;
    }
    adler = BigEndian(zlib, at);
  }
};

TEST(ImageConversionTest, EncodesTopRowFirstAsEightBitRgb) {
  Texture2D texture(2, 2);
  texture.SetPixel(0, 0, Color(1.f, 0.f, 0.f, 0.2f));  // bottom left
  texture.SetPixel(1, 0, Color(0.f, 1.f, 0.f));
  texture.SetPixel(0, 1, Color(0.f, 0.f, 1.f));  // top left
  texture.SetPixel(1, 1, Color(0.5f, 2.f, -1.f));
  const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(texture);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  DecodedPng decoded(png);
  EXPECT_EQ(decoded.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(decoded.width, 2u);
  EXPECT_EQ(decoded.height, 2u);
  EXPECT_EQ(std::vector<std::uint8_t>(decoded.header.begin() + 8, decoded.header.end()),
            (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
  EXPECT_EQ(decoded.raw, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 255, 0,  //
                                                     0, 255, 0, 0, 0, 255, 0}));
  EXPECT_EQ(decoded.crcs.back(), 0xAE426082u) << "the well-known checksum of an empty IEND chunk";
}

TEST(ImageConversionTest, LargeImagesSpanSeveralStoredBlocksWithTheirChecksum) {
  Texture2D texture(200, 120);  // 72,120 bytes of rows: two stored blocks
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) texture.SetPixel(x, y, Color(x / 255.f, y / 255.f, 0.f));
  DecodedPng decoded(ImageConversion::EncodeToPNG(texture));
  ASSERT_EQ(decoded.raw.size(), 120u * (1 + 200 * 3));
  // The top row is y = 119; the pixel at x = 7 there.
  EXPECT_EQ(decoded.raw[1 + 7 * 3], 7);
  EXPECT_EQ(decoded.raw[1 + 7 * 3 + 1], 119);
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : decoded.raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(decoded.adler, (b << 16) | a);
  EXPECT_TRUE(ImageConversion::EncodeToPNG(Texture2D(0, 5)).empty());
}

}  // namespace
}  // namespace engine
