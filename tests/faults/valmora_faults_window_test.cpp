// Valmora in its real window against a virtual scale that misbehaves: it hangs up in
// the middle of a reply, disappears while the port is open, or answers with noise or a
// 40-byte burst. Each time the program must go on (no crash, no hang beyond the read's
// time-outs), show what its dialog shows for that case, and work again once a good
// scale answers after Close Port and Open Port.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devices/virtual-scale/nci_responder.h"
#include "devices/virtual-scale/virtual_scale.h"
#include "tests/faults/operator_window.h"
#include "tests/support/private_namespace.h"
#include "tests/support/spawned_program.h"
#include "tests/support/x_session.h"

using namespace posbench::vscale;

namespace {

using posbench::faults::AnswerBox;
using posbench::faults::OperatorWindow;
using posbench::faults::VisibleTitles;
using posbench::testing::LoggedIn;
using posbench::testing::SpawnedProgram;

const char* const kGoodReply = " 0Ah 30h 31h 2Eh 32h 33h 4Ch 42h 0Dh 0Ah 30h 30h 0Dh 03h";

class ValmoraFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    }
    void TearDown() override {
        if (!m_window) return;
        m_window->Click(287, 284);  // EXIT
        EXPECT_EQ(m_program->WaitExit(std::chrono::seconds(10)), std::optional<int>(0))
            << "EXIT did not end Valmora";
    }

    // The scale on COM7, replacing the one there was.
    void StartScale(ScaleSettings settings) {
        m_scale.reset();
        m_scale = std::make_unique<VirtualScale>("COM7", settings, nullptr);
        std::string error;
        ASSERT_TRUE(m_scale->Start(&error)) << error;
    }

    // Valmora on COM7, the port open.
    void StartValmoraOnCom7() {
        m_program = std::make_unique<SpawnedProgram>(std::vector<std::string>{POSBENCH_VALMORA});
        ASSERT_TRUE(m_program->Started());
        m_window = std::make_unique<OperatorWindow>("Valmora", 320);
        ASSERT_TRUE(m_window->Found()) << "no window titled Valmora";
        m_window->Click(53, 60);  // the port list's drop-down button: "7" is its one item
        posbench::xsession::Shell("sleep 0.3; xdotool key Down Return");
        ASSERT_TRUE(OpenPort()) << "no configuration box";
        ASSERT_EQ(Status(), "COM 7 Opened");
    }

    bool OpenPort() {
        m_window->Click(130, 86);
        return AnswerBox("SERIAL COMM CONFIGURATION");
    }
    void ClosePort() { m_window->Click(189, 86); }
    // GET WEIGHT, then the reply field once it shows `expected` (or after 10 s, when it
    // never does): the request ends within the read's time-outs.
    std::string ReplyAfterGetWeight(const std::string& expected) {
        m_window->Click(222, 247);
        std::string reply;
        posbench::xsession::WaitFor(
            [&] {
                reply = Reply();
                return reply == expected;
            },
            10);
        return reply;
    }
    std::string Reply() { return m_window->CopyText(222, 200); }
    std::string Status() { return m_window->CopyText(222, 121); }

    // Only the main window is up: no box came.
    void ExpectNoBox() { EXPECT_EQ(VisibleTitles(), std::vector<std::string>{"Valmora"}); }

    // After Close Port and Open Port, a good scale on the same name answers.
    void ExpectUsableAgain() {
        ClosePort();
        EXPECT_EQ(Status(), "--- Port Closed ---");
        StartScale({});
        ASSERT_TRUE(OpenPort()) << "the port did not open again";
        EXPECT_EQ(ReplyAfterGetWeight(kGoodReply), kGoodReply);
        EXPECT_EQ(Status(), "--- O K ---");
    }

    posbench::testing::PrivateNamespace m_devices;
    std::unique_ptr<VirtualScale> m_scale;
    std::unique_ptr<SpawnedProgram> m_program;
    std::unique_ptr<OperatorWindow> m_window;
};

TEST_F(ValmoraFaults, ScaleHangsUpInTheMiddleOfAReply) {
    ScaleSettings hangsUp;
    hangsUp.hangupAfter = 6;  // LF 0 1 . 2 3, then the line drops
    StartScale(hangsUp);
    StartValmoraOnCom7();

    const std::string before = " 0Ah 30h 31h 2Eh 32h 33h";
    EXPECT_EQ(ReplyAfterGetWeight(before), before) << "the bytes that came before the hang-up";
    EXPECT_EQ(Status(), "COM 7 Opened") << "a reply without ETX decodes no status";
    ExpectNoBox();

    // The line is gone: the request cannot be sent.
    m_window->Click(222, 247);
    EXPECT_TRUE(AnswerBox("WRITE ERROR KVD103"));
    EXPECT_EQ(Reply(), "No Data");
    ExpectUsableAgain();
}

TEST_F(ValmoraFaults, ScaleDisappearsWhileThePortIsOpen) {
    StartScale({});
    StartValmoraOnCom7();
    EXPECT_EQ(ReplyAfterGetWeight(kGoodReply), kGoodReply);

    m_scale->Stop();  // the name leaves the namespace and the terminal closes
    m_window->Click(222, 247);
    EXPECT_TRUE(AnswerBox("WRITE ERROR KVD103"));
    EXPECT_EQ(Reply(), "No Data");

    ClosePort();
    m_window->Click(130, 86);  // Open Port: the device is not there
    EXPECT_TRUE(AnswerBox("Error"));
    EXPECT_EQ(Status(), "--- Port Closed ---");
    ExpectUsableAgain();
}

struct NoiseCase {
    const char* name;
    int extra;  // letters after the noise
};

void PrintTo(const NoiseCase& c, std::ostream* out) {
    *out << c.name;
}

// Bytes as the reply field shows them: " 3Ah ABh".
std::string Shown(const std::string& bytes) {
    std::string shown;
    char hex[8];
    for (const char c : bytes) {
        std::snprintf(hex, sizeof hex, " %02Xh", static_cast<unsigned char>(c));
        shown += hex;
    }
    return shown;
}

class ValmoraNoise : public ValmoraFaults, public ::testing::WithParamInterface<NoiseCase> {};

// The field shows at most 16 bytes of a reply; what is left stays queued and comes
// first in the next one.
TEST_P(ValmoraNoise, NoiseInsteadOfAReplyIsShownAndThePortWorksAgain) {
    ScaleSettings noisy;
    noisy.garbage = true;
    noisy.extra = GetParam().extra;
    StartScale(noisy);
    StartValmoraOnCom7();

    // The same settings give the same noise: what the scale will send, in order.
    NciResponder twin(noisy);
    const std::string first = twin.Feed("W\r").at(0).reply;
    const std::string queued =
        first.substr(std::min<size_t>(16, first.size())) + twin.Feed("W\r").at(0).reply;
    const std::string firstShown = Shown(first.substr(0, 16));
    EXPECT_EQ(ReplyAfterGetWeight(firstShown), firstShown);
    EXPECT_EQ(Status(), "COM 7 Opened");
    const std::string secondShown = Shown(queued.substr(0, 16));
    EXPECT_EQ(ReplyAfterGetWeight(secondShown), secondShown);
    ExpectNoBox();
    ExpectUsableAgain();
}

INSTANTIATE_TEST_SUITE_P(Replies, ValmoraNoise,
                         ::testing::Values(NoiseCase{"Garbage", 0}, NoiseCase{"Burst40", 26}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
