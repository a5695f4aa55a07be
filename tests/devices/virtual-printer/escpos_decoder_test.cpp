// The virtual printer's decoder and command log, on the reviewed print jobs and on
// streams that arrive in pieces, end early or hold unknown commands.
#include "devices/virtual-printer/escpos_decoder.h"

#include <gtest/gtest.h>

#include "devices/virtual-printer/command_log.h"
#include "tests/devices/virtual-printer/decode_stream.h"
#include "tests/printer/recording_device.h"

namespace posbench::vprinter {
namespace {

using printer::testing::Bytes;
using printer::testing::ReadGolden;

using testing::DecodeWhole;

// Decodes the stream in one go, end of stream included, so a command cut off at the end gets a
// line too.
std::vector<std::string> LogLines(const Bytes& stream) {
    std::vector<std::string> lines;
    for (const Command& c : DecodeWhole(stream)) lines.push_back(FormatCommandLine(c));
    return lines;
}

// Each expected line starts with the command's offset in six hex digits: after 12 text bytes the
// line feed stands at 00000C. Long text shows its first eight bytes and then "..", while a
// barcode's bytes are written out in full.
TEST(EscPosDecoder, LogsOneLinePerCommand) {
    const struct {
        Bytes stream;
        std::vector<std::string> log;
    } cases[] = {
        {{0x1B, 0x21, 0x31}, {"000000  1B 21 31  ESC ! 49  font B, double height, double width"}},
        {{0x1B, 0x21, 0x00, 0x1B, 0x21, 0x09},
         {"000000  1B 21 00  ESC ! 0  font A", "000003  1B 21 09  ESC ! 9  font B, emphasized"}},
        {{0x1B, 0x40, 0x1B, 0x47, 0x01},
         {"000000  1B 40  ESC @  initialize printer",
          "000002  1B 47 01  ESC G 1  double strike on"}},
        {{0x1D, 0x56, 0x01}, {"000000  1D 56 01  GS V 1  partial cut"}},
        {{0x1D, 0x48, 0x03}, {"000000  1D 48 03  GS H 3  barcode digits: above and below"}},
        {{0x12, 0x3A, 0x01}, {"000000  12 3A 01  DC2 : 1  printer-specific command, parameter 1"}},
        {{0x0A, 0x0D},
         {"000000  0A  LF  print and line feed",
          "000001  0D  CR  carriage return (ignored: automatic line feed off)"}},
        {{'S', 'o', ' ', 'T', 'a', 'k', 'e', ' ', 's', 'o', 'm', 'e', 0x0A},
         {"000000  53 6F 20 54 61 6B 65 20 ..  TEXT  \"So Take some\" (12 bytes)",
          "00000C  0A  LF  print and line feed"}},
        {{0x1D, 0x6B, 0x02, '4', '0', '0', '6', '3', '8', '1', '3', '3', '3', '9', '3', 0x00},
         {"000000  1D 6B 02 34 30 30 36 33 38 31 33 33 33 39 33 00  GS k 2  EAN-13 barcode "
          "\"400638133393\""}},
        // Unknown commands are logged and skipped by the length of their class;
        // decoding goes on behind them.
        {{0x1B, 0x01, 0x1B, 0x40},
         {"000000  1B 01  ESC 1  unknown command, skipped",
          "000002  1B 40  ESC @  initialize printer"}},
        {{0x1D, 0x7A, 0x31, 0x12, 0x7A, 0x32, 0x07},
         {"000000  1D 7A  GS z  unknown command, skipped", "000002  31  TEXT  \"1\" (1 bytes)",
          "000003  12 7A  DC2 z  unknown command, skipped", "000005  32  TEXT  \"2\" (1 bytes)",
          "000006  07  BEL  unknown command, skipped"}},
        {{0x1D, 0x28, 0x41, 0x02, 0x00, 0x30, 0x31, 0x0A},
         {"000000  1D 28 41 02 00 30 31  GS ( A  extended GS ( function, skipped",
          "000007  0A  LF  print and line feed"}},
        // The stream ends inside a command.
        {{0x1D, 0x6B, 0x02, '1', '2'},
         {"000000  1D 6B 02 31 32  GS k  stream ended inside a command"}},
    };
    // The whole list is compared, so an extra or missing line fails as well as a wrong one.
    for (const auto& c : cases) EXPECT_EQ(LogLines(c.stream), c.log);
}

TEST(EscPosDecoder, NotesABarcodeThatCannotBePrinted) {
    const Bytes wrongCheck = ReadGolden("test_barcode.bin");
    // 6 bytes of setup, then GS k 2 (3 bytes), 13 digits and the closing NUL: 6 + 3 + 13 + 1 = 23.
    // That is why the barcode's line starts at 000006.
    ASSERT_EQ(wrongCheck.size(), 23u);
    // For 123456789012 the digits in odd places add up to 26 and those in even places to 22. 26 +
    // 3 * 22 = 92, and 8 more reach the next multiple of ten, so the final 3 is wrong.
    EXPECT_EQ(LogLines(wrongCheck).back(),
              "000006  1D 6B 02 31 32 33 34 35 36 37 38 39 30 31 32 33 00  GS k 2  EAN-13 barcode "
              "\"1234567890123\", check digit should be 8");
    // Bad content does not upset the framing: the command still runs to its NUL, and the reason is
    // added to its log line.
    EXPECT_EQ(LogLines({0x1D, 0x6B, 0x02, '1', '2', 'x', 0x00}).back(),
              "000000  1D 6B 02 31 32 78 00  GS k 2  EAN-13 barcode \"12x\", not printed: EAN-13 "
              "takes 12 or 13 digits");
}

TEST(EscPosDecoder, PiecesDecodeLikeTheWholeStream) {
    const Bytes stream = ReadGolden("sample_receipt.bin");
    ASSERT_EQ(stream.size(), 728u);
    const std::vector<Command> whole = DecodeWhole(stream);
    // Pieces of one byte cut every longer command at each possible place. 64 does not divide 728,
    // so that round ends with a short piece of 24 bytes.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, size_t{64}}) {
        SCOPED_TRACE(piece);
        EscPosDecoder decoder;
        std::vector<Command> out;
        for (size_t at = 0; at < stream.size(); at += piece)
            decoder.Feed(stream.data() + at, std::min(piece, stream.size() - at), out);
        decoder.Finish(out);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(out.size(), whole.size());
        for (size_t i = 0; i < out.size(); ++i) {
            // Offsets have to count from the start of the stream, not of the piece. A text run
            // spread over several pieces must also come out as one command.
            EXPECT_EQ(out[i].offset, whole[i].offset);
            EXPECT_EQ(out[i].bytes, whole[i].bytes);
        }
    }
}

TEST(EscPosDecoder, QuietLineGivesOutAnOpenTextRun) {
    EscPosDecoder decoder;
    std::vector<Command> out;
    const Bytes text = {'a', 'b'};
    decoder.Feed(text.data(), text.size(), out);
    // Text has no end mark, so the decoder holds the run until another command, a flush or the end
    // of the stream closes it.
    EXPECT_TRUE(out.empty()) << "the run may go on";
    decoder.FlushText(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].data, "ab");
    // A lone ESC is the start of a command, not text, so FlushText must leave it pending and the
    // count stays at 1.
    const Bytes half = {0x1B};
    decoder.Feed(half.data(), half.size(), out);
    decoder.FlushText(out);
    EXPECT_EQ(out.size(), 1u) << "half a command waits for the rest";
}

// This form of GS k ends at a NUL, and 300 digits without one are too many to wait for. The
// decoder gives up the three head bytes as unknown and reads the digits as text. A short
// unfinished barcode is instead logged as a stream that ended inside a command.
TEST(EscPosDecoder, BarcodeWithoutItsEndIsNotABarcode) {
    Bytes stream = {0x1D, 0x6B, 0x02};
    stream.insert(stream.end(), 300, '5');
    const std::vector<Command> commands = DecodeWhole(stream);
    // At least two, since the test leaves open how many text commands the 300 digits are split
    // into.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, CommandKind::kUnknown);
    EXPECT_EQ(commands[0].bytes.size(), 3u);
    EXPECT_EQ(commands[1].kind, CommandKind::kText);
}

}  // namespace
}  // namespace posbench::vprinter
