// The .VOC reader on files the tests build: each block type and codec,
// repeats, damage, odd rates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/voc_builder.h"
#include "sound/voc_reader.h"

namespace talpa::sound {
namespace {

using test::Bytes;
using test::VocBuilder;

// Every segment's samples one after the other (silence as zeros).
std::vector<float> Flatten(const Sound& s) {
  // Joining the segments hides where one ends and the next begins, so tests that care about the
  // split also compare Rates or the segment count.
  std::vector<float> out;
  for (const Segment& seg : s.segments) {
    // A segment without samples is silence and only carries a frame count.
    if (seg.pcm) {
      out.insert(out.end(), seg.pcm->begin(), seg.pcm->end());
    } else {
      out.insert(out.end(), seg.silence_frames, 0.0f);
    }
  }
  return out;
}

// One entry per segment, repeats of the same rate included. Comparing the list therefore checks
// the number of segments as well as their rates.
std::vector<uint32_t> Rates(const Sound& s) {
  std::vector<uint32_t> out;
  for (const Segment& seg : s.segments) out.push_back(seg.rate_hz);
  return out;
}

// Unsigned 8-bit samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives 127/128, just
// short of 1.
float U8(int v) {
  return (v - 128) / 128.0f;
}

// One file with what the reader should make of it: the flattened samples, one rate per segment,
// and whether the file counts as damaged.
struct Case {
  std::string name;
  Bytes file;
  std::vector<float> samples;
  std::vector<uint32_t> rates;
  bool damaged = false;
};

// Masking keeps the two's complement bits of negative values: -32768 becomes 0x8000 and is stored
// as the bytes 00 80.
Bytes Le16s(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) test::Put16(b, static_cast<unsigned>(v) & 0xFFFF);
  return b;
}

TEST(VocReader, DecodesEachBlockTypeAndCodec) {
  // Block 1 rates come from 1000000 / (256 - time constant): 156 gives 10000, 0 gives 3906 after
  // truncation. In the 4-bit ADPCM case the high nibble comes first: 7 moves 128 to 135 and
  // doubles the step, so 5 then moves by 5 * 2 + 1 = 11 to 146. Stereo frames average both
  // channels, (16384 + 0) / 2 / 32768 = 0.25. Adjacent blocks of one rate share a segment, while
  // repeated bodies stay separate, which is why the repeat case lists five rates.
  const Case cases[] = {
      {"8-bit PCM, time constant 156 is 10 kHz",
       VocBuilder().Sound1(156, 0, {0, 128, 255}).End().bytes(),
       {-1.0f, 0.0f, U8(255)},
       {10000}},
      {"16-bit signed PCM from block 9",
       VocBuilder().Sound9(22050, 16, 1, 4, Le16s({-32768, 0, 16384})).End().bytes(),
       {-1.0f, 0.0f, 0.5f},
       {22050}},
      {"8-bit PCM from block 9", VocBuilder().Sound9(8000, 8, 1, 0, {64, 192}).End().bytes(),
       {U8(64), U8(192)},
       {8000}},
      {"stereo 16-bit is mixed to mono",
       VocBuilder().Sound9(44100, 16, 2, 4, Le16s({16384, 0, -16384, -16384})).End().bytes(),
       {0.25f, -0.5f},
       {44100}},
      // Reference 128, then codes 7 and 5: +7 (step grows), +11 (grows again).
      {"4-bit ADPCM", VocBuilder().Sound1(156, 1, {128, 0x75}).End().bytes(),
       {U8(128), U8(135), U8(146)},
       {10000}},
      // Codes 3, 7 (negative), 2 from the last two bits: +3, -7, +10.
      {"2.6-bit ADPCM", VocBuilder().Sound1(156, 2, {128, 0x7D}).End().bytes(),
       {U8(128), U8(131), U8(124), U8(134)},
       {10000}},
      // Codes 1, 1, 3 (negative), 0: +1, +3, -6, +4 (the step shrinks after).
      {"2-bit ADPCM", VocBuilder().Sound1(156, 3, {128, 0x5C}).End().bytes(),
       {U8(128), U8(129), U8(132), U8(126), U8(130)},
       {10000}},
      {"a continuation block carries the ADPCM state on, without a reference byte",
       VocBuilder().Sound1(156, 1, {128, 0x70}).Continue({0x70}).End().bytes(),
       {U8(128), U8(135), U8(136), U8(143), U8(144)},
       {10000}},
      {"a continuation of 8-bit PCM", VocBuilder().Sound1(156, 0, {0}).Continue({255}).End().bytes(),
       {-1.0f, U8(255)},
       {10000}},
      {"silence: the length field is one less than the frames",
       VocBuilder().Silence(3, 156).Sound1(156, 0, {255}).End().bytes(),
       {0, 0, 0, 0, U8(255)},
       {10000, 10000}},
      {"markers and text sound nothing",
       VocBuilder().Marker(1).Text("hello").Sound1(156, 0, {0}).Marker(2).End().bytes(),
       {-1.0f},
       {10000}},
      {"extended block: 16-bit time constant, stereo 8-bit",
       // 256e6 / (2 * (65536 - 54016)) = 11111 Hz per channel
       VocBuilder().Extended(54016, 0, 1).Sound1(0, 0, {0, 255, 128, 128}).End().bytes(),
       {(-1.0f + U8(255)) / 2, 0.0f},
       {11111}},
      {"time constant 0 is the slowest rate", VocBuilder().Sound1(0, 0, {0}).End().bytes(),
       {-1.0f},
       {3906}},
      {"time constant 255 is the fastest", VocBuilder().Sound1(255, 0, {0}).End().bytes(),
       {-1.0f},
       {1000000}},
      {"a block 9 of rate 0 is skipped",
       VocBuilder().Sound9(0, 8, 1, 0, {0}).Sound1(156, 0, {255}).End().bytes(),
       {U8(255)},
       {10000}},
      {"an unknown codec is skipped",
       VocBuilder().Sound9(8000, 4, 1, 0x0200, {1, 2, 3}).Sound1(156, 7, {1}).Sound1(156, 0, {0}).End().bytes(),
       {-1.0f},
       {10000}},
      {"unknown block types are skipped",
       VocBuilder().Block(42, {1, 2, 3}).Sound1(156, 0, {0}).End().bytes(),
       {-1.0f},
       {10000}},
      {"repeat count 2 plays the body three times",
       VocBuilder().Sound1(156, 0, {0}).RepeatStart(2).Sound1(156, 0, {255}).RepeatEnd()
           .Sound1(156, 0, {128}).End().bytes(),
       {-1.0f, U8(255), U8(255), U8(255), 0.0f},
       {10000, 10000, 10000, 10000, 10000}},
      {"a repeat end with no start is ignored",
       VocBuilder().Sound1(156, 0, {0}).RepeatEnd().End().bytes(),
       {-1.0f},
       {10000}},
      {"a truncated block plays what is there",
       VocBuilder().Block(1, {156, 0, 0, 255}, 100).bytes(),
       {-1.0f, U8(255)},
       {10000},
       true},
      {"a block header cut off ends the file",
       VocBuilder().Sound1(156, 0, {0}).Raw({1, 5}).bytes(),
       {-1.0f},
       {10000},
       true},
      {"no terminator", VocBuilder().Sound1(156, 0, {0}).bytes(), {-1.0f}, {10000}, true},
      {"a header-size field past the end falls back to 26",
       [] {
         // Bytes 20 and 21 hold the header size, low byte first. 0xFFFF lies far beyond this small
         // file, yet the case expects the blocks to be found and no damage reported.
         Bytes b = VocBuilder().Sound1(156, 0, {0}).End().bytes();
         b[20] = 0xFF;
         b[21] = 0xFF;
         return b;
       }(),
       {-1.0f},
       {10000}},
  };
  for (const Case& c : cases) {
    const auto voc = ReadVoc(c.file);
    // Fatal checks here and on the size below, because the code after them dereferences the result
    // and indexes both vectors in step.
    ASSERT_TRUE(voc.has_value()) << c.name;
    const std::vector<float> got = Flatten(voc->sound);
    ASSERT_EQ(got.size(), c.samples.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.samples[i], 1e-4) << c.name << " sample " << i;
    // Also catches a wrong split into segments, which the flattened samples cannot show.
    EXPECT_EQ(Rates(voc->sound), c.rates) << c.name;
    EXPECT_EQ(voc->damaged, c.damaged) << c.name;
    EXPECT_FALSE(voc->sound.Endless()) << c.name;
  }
}

TEST(VocReader, ALawAndMuLawGoThroughTheirTables) {
  // mu-law 0x80 / 0x00 are the loudest positive / negative, 0xFF silence.
  const auto mu = ReadVoc(VocBuilder().Sound9(8000, 8, 1, 7, {0x80, 0x00, 0xFF}).End().bytes());
  // The A-law counterparts in the same order: 0xAA loudest positive, 0x2A loudest negative, 0xD5
  // the smallest positive value.
  const auto a = ReadVoc(VocBuilder().Sound9(8000, 8, 1, 6, {0xAA, 0x2A, 0xD5}).End().bytes());
  ASSERT_TRUE(mu && a);
  const auto m = Flatten(mu->sound), l = Flatten(a->sound);
  ASSERT_EQ(m.size(), 3u);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_GT(m[0], 0.9f);
  EXPECT_LT(m[1], -0.9f);
  EXPECT_NEAR(m[2], 0.0f, 1e-3);
  EXPECT_GT(l[0], 0.9f);
  EXPECT_LT(l[1], -0.9f);
  // A-law has no exact zero; its smallest level is 8 / 32768, about 0.00024, hence the tolerance.
  EXPECT_NEAR(l[2], 0.0f, 1e-3);
}

TEST(VocReader, AdpcmClampsAtTheEdgesAndItsStepShrinksOnZeroCodes) {
  // From 5: four -7 codes hit 0 and stay (the step grows to its largest);
  // two negative zero codes shrink it to 1, so +1 codes then move by 3.
  const auto voc = ReadVoc(VocBuilder().Sound1(156, 1, {5, 0xFF, 0xFF, 0x88, 0x11}).End().bytes());
  ASSERT_TRUE(voc);
  // Nine samples: the reference byte plus two codes from each of the four bytes. The reference 5
  // is small enough that the first move of -7 already has to clamp. The last two moves of 3 would
  // be larger if the zero codes had not shrunk the step.
  const std::vector<float> expected = {U8(5), U8(0), U8(0), U8(0), U8(0),
                                       U8(0), U8(0), U8(3), U8(6)};
  const auto s = Flatten(voc->sound);
  ASSERT_EQ(s.size(), expected.size());
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i], expected[i], 1e-6) << i;
}

// 0xFFFF as the repeat count means without end, unlike the finite counts, which play the body
// count + 1 times.
TEST(VocReader, EndlessRepeatLoopsTheBodyAndNothingAfterIsRead) {
  const auto voc = ReadVoc(VocBuilder()
                               .Sound1(156, 0, {0})
                               .RepeatStart(0xFFFF)
                               .Sound1(156, 0, {255})
                               .Silence(9, 156)
                               .RepeatEnd()
                               .Sound1(156, 0, {128})
                               .End()
                               .bytes());
  ASSERT_TRUE(voc);
  ASSERT_TRUE(voc->sound.Endless());
  // Index of the segment where the loop starts. The sample before the repeat has the same rate as
  // the body but must stay in a segment of its own, or the loop would replay it.
  EXPECT_EQ(*voc->sound.loop_from, 1u);
  // The lead-in, the body's sample and the body's silence; the block after the repeat end can
  // never be reached and is left out.
  EXPECT_EQ(voc->sound.segments.size(), 3u);
}

TEST(VocReader, RepeatsThatWouldLastForHoursAreCappedAtTheLimit) {
  // A second of sound repeated 65535 times, inside another repeat.
  VocBuilder b;
  // 65534 is the largest finite count and plays the body 65535 times. Nested, that makes 65535 *
  // 65535 plays of one second, about 4.3 billion seconds, so unrolling without a limit would not
  // finish in reasonable time or memory.
  b.RepeatStart(65534)
      .RepeatStart(65534)
      .Sound9(8000, 8, 1, 0, Bytes(8000, 200))
      .RepeatEnd()
      .RepeatEnd()
      .End();
  const auto voc = ReadVoc(b.bytes());
  ASSERT_TRUE(voc);
  EXPECT_TRUE(voc->capped);
  EXPECT_LE(voc->sound.DurationMs(), kMaxSoundMs);
  // The body lasts 8000 / 8000 = 1 second, so stopping at the last whole repeat that fits leaves
  // less than 1000 ms unused.
  EXPECT_GT(voc->sound.DurationMs(), kMaxSoundMs - 1000.0);
  // Compares the pointers, not the samples: a copy with equal content would fail.
  EXPECT_EQ(voc->sound.segments[0].pcm, voc->sound.segments[1].pcm) << "repeats share samples";
}

TEST(VocReader, ManySmallBlocksBecomeOneSegment) {
  VocBuilder b;
  // One sample per block, all at the same rate; the cast wraps the value every 256 blocks. Without
  // joining there would be 1000 segments of one frame.
  for (int i = 0; i < 1000; ++i) b.Sound1(156, 0, {static_cast<uint8_t>(i)});
  b.End();
  const auto voc = ReadVoc(b.bytes());
  ASSERT_TRUE(voc);
  ASSERT_EQ(voc->sound.segments.size(), 1u);
  EXPECT_EQ(voc->sound.segments[0].Frames(), 1000u);
}

TEST(VocReader, OtherBytesAreNoVocFile) {
  // No bytes at all, another format's magic, and 19 bytes, one fewer than the 20-byte magic.
  const Bytes cases[] = {{}, {'R', 'I', 'F', 'F'}, Bytes(19, 'C')};
  for (const Bytes& b : cases) EXPECT_FALSE(ReadVoc(b).has_value());
  const Bytes header_only = VocBuilder().bytes();
  // 22 bytes are the magic and the header-size field. The version, the check word and the blocks
  // are gone, yet it still counts as a .VOC file.
  EXPECT_TRUE(ReadVoc(Bytes(header_only.begin(), header_only.begin() + 22)));
}

}  // namespace
}  // namespace talpa::sound
