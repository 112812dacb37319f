/*
 * Checks the PNG encoder and decoder against each other and against outside judges. DecodedPng
 * takes the encoder's files apart by hand, so chunk layout, stored blocks and checksums are tested
 * without LoadImage; LibpngFile makes files in layouts the encoder does not write, for LoadImage
 * alone. Textures count rows from the bottom and PNG files from the top, so the expected bytes and
 * pixels are flipped between the two. The last test feeds LoadImage broken or oversized input and
 * checks that the target texture is unchanged.
 */
#include "engine/render/image_conversion.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {
namespace {

// PNG lengths, sides and checksums, and zlib's Adler-32, are stored with the highest byte first:
// 0, 0, 1, 44 reads as 300. The four bytes from `at` must exist, as the index is not checked.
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
  // Each row takes 1 + 3 * width bytes, so pixel x of row r, counted from the top, starts at r *
  // (1 + 3 * width) + 1 + 3 * x.
  std::vector<std::uint8_t> raw;  // rows with their filter bytes
  std::uint32_t adler = 0;

  explicit DecodedPng(const std::vector<std::uint8_t>& png) {
    // Image data is gathered from every IDAT chunk before it is parsed, because a PNG may split
    // one zlib stream between chunks at any byte.
    std::vector<std::uint8_t> zlib;
    // Starts past the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum, so 12 bytes is the smallest one and the length counts the data alone.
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
    // Each stored block has a header byte whose lowest bit marks the last block, then a 16-bit
    // size and its complement, both with the low byte first, unlike the PNG fields around them. A
    // size of 14 is the bytes 14, 0 and its complement 241, 255.
    while (!last) {
      last = zlib[at] & 1;
      const std::size_t size = zlib[at + 1] | (zlib[at + 2] << 8);
      const std::size_t check = zlib[at + 3] | (zlib[at + 4] << 8);
      EXPECT_EQ(size ^ 0xFFFF, check);
      raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
                 zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + size));
      at += 5 + size;
    }
    // After the last block `at` stands just behind the data, where zlib keeps the Adler-32 of the
    // uncompressed bytes.
    adler = BigEndian(zlib, at);
  }
};

TEST(ImageConversionTest, EncodesTopRowFirstAsEightBitRgb) {
  Texture2D texture(2, 2);
  texture.SetPixel(0, 0, Color(1.f, 0.f, 0.f, 0.2f));  // bottom left
  texture.SetPixel(1, 0, Color(0.f, 1.f, 0.f));
  texture.SetPixel(0, 1, Color(0.f, 0.f, 1.f));  // top left
  // Covers rounding and clamping in one pixel: 0.5 * 255 = 127.5 becomes 128, 2 is held to 255 and
  // -1 to 0.
  texture.SetPixel(1, 1, Color(0.5f, 2.f, -1.f));
  const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(texture);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  DecodedPng decoded(png);
  EXPECT_EQ(decoded.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(decoded.width, 2u);
  EXPECT_EQ(decoded.height, 2u);
  // The rest of IHDR after the two sides: 8 bits per channel, colour type 2 (RGB), then the
  // standard compression and filter methods and no interlacing.
  EXPECT_EQ(std::vector<std::uint8_t>(decoded.header.begin() + 8, decoded.header.end()),
            (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
  // Each row opens with filter byte 0. Blue from y = 1 comes first, and the 0.2 alpha of the red
  // pixel leaves no trace.
  EXPECT_EQ(decoded.raw, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 255, 0,  //
                                                     0, 255, 0, 0, 0, 255, 0}));
  EXPECT_EQ(decoded.crcs.back(), 0xAE426082u) << "the well-known checksum of an empty IEND chunk";
}

TEST(ImageConversionTest, LargeImagesSpanSeveralStoredBlocksWithTheirChecksum) {
  // A stored block holds at most 65,535 bytes, so 120 rows of 601 bytes cannot fit in one.
  Texture2D texture(200, 120);  // 72,120 bytes of rows: two stored blocks
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) texture.SetPixel(x, y, Color(x / 255.f, y / 255.f, 0.f));
  DecodedPng decoded(ImageConversion::EncodeToPNG(texture));
  ASSERT_EQ(decoded.raw.size(), 120u * (1 + 200 * 3));
  // The top row is y = 119; the pixel at x = 7 there.
  EXPECT_EQ(decoded.raw[1 + 7 * 3], 7);
  EXPECT_EQ(decoded.raw[1 + 7 * 3 + 1], 119);
  // Adler-32 worked out independently: a is 1 plus the sum of the bytes, b the sum of the
  // successive values of a, both modulo 65521, with b in the upper half. It runs over the filter
  // bytes too.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : decoded.raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(decoded.adler, (b << 16) | a);
  // A texture without pixels has no PNG form and encodes to no bytes at all.
  EXPECT_TRUE(ImageConversion::EncodeToPNG(Texture2D(0, 5)).empty());
}

// A PNG file in a layout our encoder does not write, made by libpng itself; rows from the top.
std::vector<std::uint8_t> LibpngFile(int width, int height, png_uint_32 format, const std::vector<std::uint8_t>& rows) {
  png_image image;
  // libpng's simplified API expects the structure zeroed, with the version set, before any call;
  // the zeroed opaque pointer tells it that no work is in progress.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // A macro that takes the addresses of image and size itself, so size is filled in here although
  // it looks passed by value. The row stride of 0 means tightly packed rows.
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rows.data(), 0, nullptr));
  std::vector<std::uint8_t> file(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rows.data(), 0, nullptr));
  file.resize(size);
  return file;
}

TEST(ImageConversionTest, DecodingWhatTheEncoderWroteGivesThePixelsBackOpaque) {
  Texture2D original(3, 2);
  // Channels are whole 255ths, so eight bits hold them exactly and the comparison below needs no
  // allowance for rounding. The values differ by x and y, which would expose swapped rows, columns
  // or channels.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      original.SetPixel(x, y, Color((10 + x) / 255.f, (100 + 50 * y) / 255.f, (x * 80 + y) / 255.f, 0.25f));
  // Starts at another size, so the checks below also prove that LoadImage resizes.
  Texture2D decoded(2, 2);
  ASSERT_TRUE(ImageConversion::LoadImage(decoded, ImageConversion::EncodeToPNG(original)));
  ASSERT_EQ(decoded.width(), 3);
  ASSERT_EQ(decoded.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const Color want = original.GetPixel(x, y), got = decoded.GetPixel(x, y);
      EXPECT_FLOAT_EQ(got.r, want.r);
      EXPECT_FLOAT_EQ(got.g, want.g);
      EXPECT_FLOAT_EQ(got.b, want.b);
      EXPECT_FLOAT_EQ(got.a, 1.f) << "the encoder drops alpha";
    }
  EXPECT_EQ(ImageConversion::EncodeToPNG(decoded), ImageConversion::EncodeToPNG(original));

  // Larger than one stored block, so the decoder crosses block boundaries too.
  Texture2D big(200, 120);
  // The remainder is taken before the division, so blue wraps to stay within a byte: at x = 199, y
  // = 119 the sum 318 gives 62.
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) big.SetPixel(x, y, Color(x / 255.f, y / 255.f, (x + y) % 256 / 255.f));
  Texture2D bigBack(2, 2);
  ASSERT_TRUE(ImageConversion::LoadImage(bigBack, ImageConversion::EncodeToPNG(big)));
  EXPECT_EQ(ImageConversion::EncodeToPNG(bigBack), ImageConversion::EncodeToPNG(big));
}

TEST(ImageConversionTest, DecodesAlphaAndGreyFilesFromOtherWriters) {
  // Top row first: a half-transparent red pixel above an opaque blue one.
  Texture2D rgba(2, 2);
  // The first four bytes are the top pixel, which is y = 1 in the texture.
  ASSERT_TRUE(ImageConversion::LoadImage(rgba, LibpngFile(1, 2, PNG_FORMAT_RGBA, {255, 0, 0, 128, 0, 0, 255, 255})));
  ASSERT_EQ(rgba.width(), 1);
  ASSERT_EQ(rgba.height(), 2);
  EXPECT_FLOAT_EQ(rgba.GetPixel(0, 1).r, 1.f);
  EXPECT_FLOAT_EQ(rgba.GetPixel(0, 1).a, 128 / 255.f);
  EXPECT_FLOAT_EQ(rgba.GetPixel(0, 0).b, 1.f);
  EXPECT_FLOAT_EQ(rgba.GetPixel(0, 0).a, 1.f);

  Texture2D grey(2, 2);
  ASSERT_TRUE(ImageConversion::LoadImage(grey, LibpngFile(2, 1, PNG_FORMAT_GRAY, {51, 204})));
  EXPECT_EQ(grey.height(), 1);
  // The grey value is copied to all the colour channels: 204 / 255 = 0.8.
  EXPECT_FLOAT_EQ(grey.GetPixel(1, 0).r, 0.8f);
  EXPECT_FLOAT_EQ(grey.GetPixel(1, 0).g, 0.8f);
  EXPECT_FLOAT_EQ(grey.GetPixel(1, 0).a, 1.f);

  // The limit itself must pass; one pixel more is refused in the test below.
  constexpr int kSide = ImageConversion::kMaxImageSide;
  Texture2D widest(2, 2);
  ASSERT_TRUE(
      ImageConversion::LoadImage(widest, LibpngFile(kSide, 1, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(kSide, 7))));
  EXPECT_EQ(widest.width(), kSide);
}

TEST(ImageConversionTest, BytesThatAreNotAWholeSafePngLeaveTheTextureAlone) {
  Texture2D sample(4, 3);
  sample.SetPixel(1, 1, Color::red());
  const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(sample);
  std::vector<std::uint8_t> badPixels = png;
  // The file ends with 12 bytes of IEND after the 4-byte IDAT checksum, so 20 bytes back is the
  // first byte of the stream's Adler-32.
  badPixels[badPixels.size() - 20] ^= 0xFF;  // inside the image data: its checksum no longer matches

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Signature and IHDR take 8 + 25 = 33 bytes, so the cut at 40 lands inside the IDAT chunk's
  // length and type. Dropping 30 bytes removes IEND, the IDAT checksum and the last 14 bytes of
  // the stream.
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"text", {'<', 'h', 't', 'm', 'l', '>'}},
      {"the signature alone", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"cut after the header", std::vector<std::uint8_t>(png.begin(), png.begin() + 40)},
      {"cut before the end", std::vector<std::uint8_t>(png.begin(), png.end() - 30)},
      {"corrupt image data", badPixels},
      {"wider than the limit", LibpngFile(ImageConversion::kMaxImageSide + 1, 1, PNG_FORMAT_GRAY,
                                          std::vector<std::uint8_t>(ImageConversion::kMaxImageSide + 1, 7))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D texture(2, 2);
    texture.SetPixel(0, 0, Color::green());
    EXPECT_FALSE(ImageConversion::LoadImage(texture, c.bytes));
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.GetPixel(0, 0).g, 1.f);
  }
}

}  // namespace
}  // namespace engine
