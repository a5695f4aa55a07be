// The three test print jobs, byte for byte against the reviewed files in tests/golden,
// and where they stop when a write fails.
#include <gtest/gtest.h>

#include "tests/printer/recording_device.h"
#include "tests/support/fixed_clock.h"

namespace posbench::printer::testing {
namespace {

// The command that ends a complete job; a stopped job's stream must not finish with it.
const Bytes kCut = {0x1D, 0x56, 0x01};

// The doubles are declared before the link, so they exist before it is built and outlast it.
class PrintJobs : public ::testing::Test {
  protected:
    // Opening the port writes nothing to the device. Tests that set no modes rely on this: their
    // write numbers count from the job's first write.
    void SetUp() override { ASSERT_TRUE(link.OpenPort("COM3")); }

    // Forgets what set-up wrote, so only the job's bytes remain.
    void ForgetWrites() { doubles.device.writes.clear(); }
    std::vector<size_t> WriteSizes() const {
        std::vector<size_t> sizes;
        for (const auto& w : doubles.device.writes) sizes.push_back(w.bytes.size());
        return sizes;
    }

    InstalledDoubles doubles;
    CPrinterLink link;

  private:
    posbench::testing::FixedClock m_clock;
};

TEST_F(PrintJobs, BarberPoleAtStartWidth) {
    const Bytes golden = ReadGolden("barber_pole_32.bin");
    ASSERT_EQ(golden.size(), 547u) << "tests/golden/barber_pole_32.bin missing or changed";
    EXPECT_EQ(link.PrintBarberPole(), 1);
    EXPECT_EQ(doubles.device.Stream(), golden);
    // One write a line (32 characters, LF, CR), then the cut.
    std::vector<size_t> expected(16, 34);
    // 16 lines of 34 bytes make 544, and the 3-byte cut brings the total to the 547 of the golden
    // file.
    expected.push_back(3);
    EXPECT_EQ(WriteSizes(), expected);
}

TEST_F(PrintJobs, BarberPoleInFont8x16DoubleWidth) {
    const Bytes golden = ReadGolden("barber_pole_35.bin");
    // 35 characters with LF and CR are 37 bytes; 16 such lines are 592, and the cut makes 595. The
    // width is half of the 70 that the link holds in mode 0x01.
    ASSERT_EQ(golden.size(), 595u) << "tests/golden/barber_pole_35.bin missing or changed";
    link.SelectFont8x16();
    link.SetDoubleWidth(1);
    ForgetWrites();
    EXPECT_EQ(link.PrintBarberPole(), 1);
    EXPECT_EQ(doubles.device.Stream(), golden);
    // 0x21 is the font bit 0x01 together with the double-width bit 0x20, both set before the job
    // began.
    EXPECT_EQ(link.m_byPrintMode, 0x21) << "the job changes no print mode";
}

TEST_F(PrintJobs, BarberPoleStopsAtTheFirstRefusedLine) {
    doubles.device.refusedWrites = {5};
    EXPECT_EQ(link.PrintBarberPole(), 0);
    // The device records refused attempts too, so the fifth counts here, while Stream leaves it
    // out and holds 4 x 34 = 136 bytes.
    ASSERT_EQ(doubles.device.writes.size(), 5u) << "no line after the refused one, no cut";
    const Bytes golden = ReadGolden("barber_pole_32.bin");
    ASSERT_EQ(golden.size(), 547u);
    EXPECT_EQ(doubles.device.Stream(), Bytes(golden.begin(), golden.begin() + 4 * 34));
}

TEST_F(PrintJobs, BarberPoleFailsOnATimedOutLine) {
    // The printer stopped taking bytes: fewer were written than asked.
    doubles.device.shortenBy = 10;
    // The device reports success but only 24 of the 34 bytes, and Write turns that shortfall into
    // a failure, so the job ends at its first line.
    EXPECT_EQ(link.PrintBarberPole(), 0);
    EXPECT_EQ(doubles.device.writes.size(), 1u);
}

TEST_F(PrintJobs, SampleReceiptOnAFreshLink) {
    const Bytes golden = ReadGolden("sample_receipt.bin");
    ASSERT_EQ(golden.size(), 728u) << "tests/golden/sample_receipt.bin missing or changed";
    EXPECT_EQ(link.PrintSample(), 1);
    EXPECT_EQ(doubles.device.Stream(), golden);
    // Each text block goes out in one write: banner, time line, items, footer.
    const std::vector<size_t> expected = {3, 3, 3, 66, 3, 3, 37, 413, 3, 161, 3, 3, 17, 4, 3, 3};
    // The sizes add up to the 728 bytes of the golden file. The tests below name their refused
    // writes by position in this list, so a change in how the job groups its writes shifts their
    // numbers as well.
    EXPECT_EQ(WriteSizes(), expected);
    EXPECT_EQ(link.m_nLineWidth, 70);
    EXPECT_EQ(link.m_byPrintMode, 0x01);
    EXPECT_EQ(link.m_byBarcodeSystem, 2);
}

TEST_F(PrintJobs, SampleReceiptKeepsEmphasisThatWasOn) {
    // Emphasis is bit 0x08 of the print mode. It stays set in the first six modes below, while the
    // job switches 0x10, 0x20 and 0x01 around it; only the last command, 0x01, drops it.
    link.SetEmphasized(1);
    ForgetWrites();
    EXPECT_EQ(link.PrintSample(), 1);
    std::vector<int> modes;
    // Other commands are also 3 bytes long, so the first two bytes, ESC and !, pick out the print
    // mode commands.
    for (const auto& w : doubles.device.writes)
        if (w.bytes.size() == 3 && w.bytes[0] == 0x1B && w.bytes[1] == 0x21)
            modes.push_back(w.bytes[2]);
    EXPECT_EQ(modes, (std::vector<int>{0x18, 0x38, 0x39, 0x29, 0x09, 0x09, 0x01}));
}

TEST_F(PrintJobs, SampleReceiptStopsWhereATextBlockFails) {
    struct Stop {
        int refusedWrite;
        size_t attempted;
        BYTE modeAfter;
    };
    // Write 4 is the banner, 8 the item block, 14 the four line feeds.
    for (const Stop& stop : {Stop{4, 4, 0x31}, Stop{8, 8, 0x01}, Stop{14, 14, 0x09}}) {
        SCOPED_TRACE(stop.refusedWrite);
        // Each round gets its own device and link, because write numbers count from 1 and modes
        // left by a stopped job would carry over.
        InstalledDoubles fresh;
        CPrinterLink other;
        ASSERT_TRUE(other.OpenPort("COM3"));
        fresh.device.refusedWrites = {stop.refusedWrite};
        EXPECT_EQ(other.PrintSample(), 0);
        EXPECT_EQ(fresh.device.writes.size(), stop.attempted) << "nothing after the failed block";
        EXPECT_EQ(other.m_byPrintMode, stop.modeAfter) << "mode changes made so far remain";
        const Bytes stream = fresh.device.Stream();
        // Guards the step back by three bytes below. Even the earliest stop, at write 4, leaves
        // three accepted commands, 9 bytes.
        ASSERT_GE(stream.size(), 3u);
        EXPECT_NE(Bytes(stream.end() - 3, stream.end()), kCut);
    }
}

TEST_F(PrintJobs, SampleReceiptIgnoresFailedModeCommandsAndBarcode) {
    // The ESC ! of step 2, the barcode command and the cut are refused; the job goes on.
    doubles.device.refusedWrites = {1, 13, 16};
    EXPECT_EQ(link.PrintSample(), 1);
    // Refused attempts are recorded as well, so 16 writes means the job went through its whole
    // sequence.
    EXPECT_EQ(doubles.device.writes.size(), 16u);
}

TEST_F(PrintJobs, TestBarcode) {
    const Bytes golden = ReadGolden("test_barcode.bin");
    ASSERT_EQ(golden.size(), 23u) << "tests/golden/test_barcode.bin missing or changed";
    // A fresh link already holds system 2, so 7 is set first to show that the job itself selects
    // 2. The call writes nothing, or the stream would differ from the golden file.
    link.SetBarcodeSystem(7);
    EXPECT_EQ(link.PrintTestBarcode(), 1);
    EXPECT_EQ(doubles.device.Stream(), golden);
    EXPECT_EQ(link.m_byBarcodeSystem, 2);
}

TEST_F(PrintJobs, ClosedLinkRunsNoJob) {
    // With 7 in place, a barcode job that selected its system before noticing the closed link
    // would leave 2 behind and fail the last check.
    link.SetBarcodeSystem(7);
    link.ClosePort();
    EXPECT_EQ(link.PrintBarberPole(), 0);
    EXPECT_EQ(link.PrintSample(), 0);
    EXPECT_EQ(link.PrintTestBarcode(), 0);
    EXPECT_TRUE(doubles.device.writes.empty());
    EXPECT_EQ(link.m_byPrintMode, 0);
    EXPECT_EQ(link.m_byBarcodeSystem, 7);
}

}  // namespace
}  // namespace posbench::printer::testing
