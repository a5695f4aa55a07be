/*
 * Checks the wave parser and encoder against bytes whose layout is known in advance. The
 * hand-written two-frame file serves both directions: the parser must read it and the encoder must
 * reproduce it, so neither is tested only against the other. Other inputs are built with the chunk
 * helpers, which can state false sizes, to separate files that are cut short but playable from
 * those that must be refused.
 */
#include "platform/sound/wave_parser.h"

#include <gtest/gtest.h>

#include "platform/sound/wave_encoder.h"
#include "tests/platform/sound/wave_bytes.h"

namespace posbench::sound {
namespace {

using testing::Append16;
using testing::Bytes;
using testing::Chunk;
using testing::FmtBody;
using testing::Riff;

// 16-bit mono at 22050 Hz, two frames, written out by hand.
const Bytes kTwoFrames = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W',  'A',  'V',  'E',
                          'f',  'm',  't', ' ', 16,   0,    0, 0, 1,    0,    1,    0,
                          0x22, 0x56, 0,   0,   0x44, 0xAC, 0, 0, 2,    0,    16,   0,
                          'd',  'a',  't', 'a', 4,    0,    0, 0, 0x01, 0x02, 0x03, 0x04};

// The header bytes 22 56 are 0x5622, or 22050, low byte first. Four data bytes at two bytes a
// frame give the two frames.
TEST(WaveParser, ReadsAPlainPcmFile) {
    const auto sound = ParseWave(kTwoFrames);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.channels, 1);
    EXPECT_EQ(sound->format.samplesPerSecond, 22050u);
    EXPECT_EQ(sound->format.bitsPerSample, 16);
    EXPECT_EQ(sound->samples, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(sound->FrameCount(), 2u);
}

// The pad byte after the 3-byte LIST body must be skipped too, or the next tag would be read one
// byte early and the data chunk missed.
TEST(WaveParser, SkipsOtherChunksAndKeepsWholeFramesOnly) {
    // 8-bit stereo; an odd-sized LIST chunk (padded) before the data; 5 data bytes are
    // two whole frames and half of a third.
    const Bytes file = Riff({Chunk("fmt ", FmtBody(1, 2, 8000, 8)), Chunk("LIST", {'a', 'b', 'c'}),
                             Chunk("data", {10, 20, 30, 40, 50})});
    const auto sound = ParseWave(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.channels, 2);
    EXPECT_EQ(sound->format.samplesPerSecond, 8000u);
    EXPECT_EQ(sound->format.bitsPerSample, 8);
    EXPECT_EQ(sound->samples, (Bytes{10, 20, 30, 40}));
}

// With the data first, the frame size is unknown when the samples are met, so cutting to whole
// frames has to wait for the format chunk. Here a frame is 2 channels of 2 bytes, and 4 bytes make
// one.
TEST(WaveParser, AcceptsExtensiblePcmAndDataBeforeFormat) {
    Bytes extensible = FmtBody(0xFFFE, 2, 48000, 16);
    // 22 counts the bytes after this field: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID.
    Append16(extensible, 22);          // cbSize
    Append16(extensible, 16);          // valid bits
    testing::Append32(extensible, 3);  // channel mask
    const Bytes pcmGuid = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                           0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extensible.insert(extensible.end(), pcmGuid.begin(), pcmGuid.end());
    const auto sound = ParseWave(Riff({Chunk("data", {1, 2, 3, 4}), Chunk("fmt ", extensible)}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.samplesPerSecond, 48000u);
    EXPECT_EQ(sound->FrameCount(), 1u);
}

// The data chunk claims 1000 bytes but 5 are there. Those 5 are used, then cut to two whole 2-byte
// frames, which drops the last byte.
TEST(WaveParser, PlaysWhatIsLeftOfATruncatedFile) {
    // Both the RIFF size and the data size promise more than the file holds.
    const Bytes file =
        Riff({Chunk("fmt ", FmtBody(1, 1, 11025, 16)), Chunk("data", {1, 2, 3, 4, 5}, 1000)}, 5000);
    const auto sound = ParseWave(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, (Bytes{1, 2, 3, 4}));
}

TEST(WaveParser, RefusesMalformedFiles) {
    const Bytes fmt = Chunk("fmt ", FmtBody(1, 1, 22050, 16));
    const Bytes data = Chunk("data", {0, 0});
    Bytes floatGuid = FmtBody(0xFFFE, 1, 22050, 16);
    Append16(floatGuid, 22);
    Append16(floatGuid, 16);
    testing::Append32(floatGuid, 4);
    // Differs from the PCM GUID above in its first byte alone, so the parser must look at the
    // subformat and not stop at the extensible tag.
    const Bytes ieeeFloat = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    floatGuid.insert(floatGuid.end(), ieeeFloat.begin(), ieeeFloat.end());
    // Changing one byte of a valid file gives "RIFX" here and "AAVE" below, leaving the rest
    // intact.
    Bytes notRiff = kTwoFrames;
    notRiff[3] = 'X';
    Bytes notWave = kTwoFrames;
    notWave[8] = 'A';

    // The "no channels" row passes a block align of 2 because the computed one would be 0. "Block
    // align wrong" says 4 where mono 16-bit needs 2. In the last row a RIFF size of 4 covers just
    // the WAVE tag, so both chunks lie outside it: a size that is too small is obeyed, while one
    // that is too large is tolerated in the truncated file above.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"only the RIFF header", Bytes(kTwoFrames.begin(), kTwoFrames.begin() + 12)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"no format chunk", Riff({data})},
        {"no data chunk", Riff({fmt})},
        {"format chunk too short", Riff({Chunk("fmt ", Bytes(14, 0)), data})},
        {"format chunk larger than the file", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16), 400)})},
        {"two format chunks", Riff({fmt, fmt, data})},
        {"IEEE float", Riff({Chunk("fmt ", FmtBody(3, 1, 22050, 32)), data})},
        {"24 bits", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 24)), data})},
        {"no channels", Riff({Chunk("fmt ", FmtBody(1, 0, 22050, 16, 2)), data})},
        {"three channels", Riff({Chunk("fmt ", FmtBody(1, 3, 22050, 16)), data})},
        {"rate 0", Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), data})},
        {"block align wrong", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16, 4)), data})},
        {"extensible but float", Riff({Chunk("fmt ", floatGuid), data})},
        {"RIFF size hides the chunks", Riff({fmt, data}, 4)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseWave(c.file)) << c.what;
    }
}

TEST(WaveEncoder, WritesTheCanonicalLayout) {
    WaveSound sound;
    sound.format = WaveFormat{1, 22050, 16};
    sound.samples = {1, 2, 3, 4};
    EXPECT_EQ(EncodeWave(sound), kTwoFrames);
}

// The two sizes treat the pad byte differently. The data chunk says 3, without it, while the RIFF
// size includes it: 4 for WAVE, 24 for the format chunk and 12 for the padded data chunk make 40.
TEST(WaveEncoder, PadsAnOddDataChunk) {
    WaveSound sound;
    sound.format = WaveFormat{1, 8000, 8};
    sound.samples = {7, 8, 9};
    const Bytes expected = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                            'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                            0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0, 1,   0,   8,   0,
                            'd',  'a',  't', 'a', 3,    0,    0, 0, 7,   8,   9,   0};
    EXPECT_EQ(EncodeWave(sound), expected);
}

}  // namespace
}  // namespace posbench::sound
