/*
 * Turns textures into PNG bytes with a small writer of its own, and reads PNG bytes back into
 * textures through libpng. Encoding gathers the pixels as raw rows, wraps them in an uncompressed
 * zlib stream and puts that into checksummed chunks. Decoding checks the header, decodes into a
 * temporary buffer and only then touches the texture. Both directions flip the rows, because
 * textures count y from the bottom and PNG from the top.
 */
#include "engine/render/image_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include <png.h>

#include "engine/render/renderer.h"

namespace engine {

namespace {

// Built once, on first use. Each entry is the result of pushing one byte value through eight steps
// of the bit-reversed CRC-32 polynomial, lowest bit first.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Inverts the value on the way in and out, so passing an earlier result as crc carries on that
// checksum over further data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = CrcTable()[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Reducing at each step keeps both sums below the modulus. The single byte 97 gives a = 98 and b =
// 98, hence 0x00620062.
std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data but not the length. The
// start is kept as an index because the inserts may move the buffer.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Out-of-range channels are clamped before scaling, so the cast can't wrap; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  // A stored block holds its length in 16 bits, which sets this limit.
  constexpr std::size_t kMaxBlock = 65535;
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  // Runs at least once, so even empty input gets the final block a stream must have. 70000 bytes
  // make blocks of 65535 and 4465, only the second marked last.
  do {
    const std::size_t size = std::min(kMaxBlock, raw.size() - at);
    const bool last = at + size == raw.size();
    out.push_back(last ? 0x01 : 0x00);
    out.push_back(static_cast<std::uint8_t>(size & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(size >> 8));
    // The length is followed by its complement, both low byte first: a size of 5 is written 05 00
    // FA FF.
    out.push_back(static_cast<std::uint8_t>(~size & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFFu));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  // The checksum covers the raw bytes, not the block headers, and is big-endian unlike the block
  // lengths.
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
  const int width = texture.width(), height = texture.height();
  if (width <= 0 || height <= 0) return {};

  // Each row from the top: filter type 0 (none), then red, green and blue.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 3));
  // Alpha is dropped here, so a texture encoded and loaded again comes back opaque.
  for (int y = height - 1; y >= 0; --y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const Color c = texture.GetPixel(x, y);
      raw.push_back(ToByte(c.r));
      raw.push_back(ToByte(c.g));
      raw.push_back(ToByte(c.b));
    }
  }

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter set, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  return png;
}

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::uint8_t> data) {
  png_image image;
  // libpng needs the struct zeroed and its version set before reading begins; the zeroed state
  // also lets png_image_free() be called when the data was empty.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    png_image_free(&image);
    return false;
  }
  // Bounds the sides before they are cast to int and before the header's claimed size decides an
  // allocation.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxImageSide) ||
      image.height > static_cast<png_uint_32>(kMaxImageSide)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  const auto width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  // The format must already be set, since the buffer size derives from it: four bytes a pixel, so
  // 2 x 3 takes 24.
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A truncated or corrupt file fails here, after its header was fine.
  const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  // Returning before Reinitialize() leaves the texture as it was when decoding fails.
  if (!read) return false;

  // The file's rows run from the top, the texture's from the bottom.
  texture.Reinitialize(width, height);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* p = rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x, p += 4)
      texture.SetPixel(x, height - 1 - row, Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f));
  }
  return true;
}

}  // namespace engine
