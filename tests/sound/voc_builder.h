/*
 * Assembles .VOC bytes in memory, damaged ones included. The constructor writes the header; the
 * appending calls then add to the same vector and return the builder, so they chain in file order.
 * Helpers for the single block types prepare a body and hand it to Block, which puts type and
 * length in front, while End and Raw append without that framing. Neither order nor values are
 * checked, so a test can build malformed files.
 */
#pragma once
// Builds .VOC files block by block for the tests.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace talpa::sound::test {

using Bytes = std::vector<uint8_t>;

// Low byte first; bits above the sixteenth are dropped.
inline void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

class VocBuilder {
 public:
  VocBuilder() {
    const std::string magic = "Creative Voice File\x1A";
    bytes_.assign(magic.begin(), magic.end());
    // Offset of the first block: 20 bytes of magic and three 16-bit fields, 20 + 6 = 26.
    Put16(bytes_, 26);
    Put16(bytes_, 0x010A);
    // Check word derived from the version: the complement of 0x010A plus 0x1234, cut to 16 bits,
    // is 0x1129.
    Put16(bytes_, (~0x010Au + 0x1234u) & 0xFFFF);
  }
  // A block whose length field says `length` (default: the body's size).
  VocBuilder& Block(uint8_t type, const Bytes& body, long length = -1) {
    bytes_.push_back(type);
    // Only the length field follows `length`; the body is still written whole, so a larger value
    // makes a truncated block.
    const auto n = static_cast<uint32_t>(length < 0 ? body.size() : length);
    bytes_.push_back(static_cast<uint8_t>(n));
    bytes_.push_back(static_cast<uint8_t>(n >> 8));
    bytes_.push_back(static_cast<uint8_t>(n >> 16));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
  }
  VocBuilder& Sound1(uint8_t time_constant, uint8_t pack, const Bytes& data) {
    Bytes body{time_constant, pack};
    body.insert(body.end(), data.begin(), data.end());
    return Block(1, body);
  }
  VocBuilder& Sound9(uint32_t rate, uint8_t bits, uint8_t channels, uint16_t codec,
                     const Bytes& data) {
    // Twelve bytes precede the samples: rate 4, bits 1, channels 1, codec 2 and four zero bytes.
    Bytes body;
    Put32(body, rate);
    body.push_back(bits);
    body.push_back(channels);
    Put16(body, codec);
    Put32(body, 0);
    body.insert(body.end(), data.begin(), data.end());
    return Block(9, body);
  }
  VocBuilder& Continue(const Bytes& data) { return Block(2, data); }
  VocBuilder& Silence(uint16_t length_minus_one, uint8_t time_constant) {
    Bytes body;
    Put16(body, length_minus_one);
    body.push_back(time_constant);
    return Block(3, body);
  }
  VocBuilder& Marker(uint16_t n) {
    Bytes body;
    Put16(body, n);
    return Block(4, body);
  }
  VocBuilder& Text(const std::string& text) {
    Bytes body(text.begin(), text.end());
    body.push_back(0);
    return Block(5, body);
  }
  VocBuilder& RepeatStart(uint16_t count) {
    Bytes body;
    Put16(body, count);
    return Block(6, body);
  }
  VocBuilder& RepeatEnd() { return Block(7, {}); }
  VocBuilder& Extended(uint16_t time_constant, uint8_t pack, uint8_t stereo) {
    Bytes body;
    Put16(body, time_constant);
    body.push_back(pack);
    body.push_back(stereo);
    return Block(8, body);
  }
  VocBuilder& End() {
    // The terminator is a lone type byte 0, with no length field after it.
    bytes_.push_back(0);
    return *this;
  }
  VocBuilder& Raw(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  // Refers into the builder: with a temporary builder, copy or use it within the same expression.
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace talpa::sound::test
