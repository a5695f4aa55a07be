// Valmora's dialog, headless, against scales reached over RFC 2217: the virtual scale
// serving its own 9600 7E1 line, and the virtual scale on a pseudo-terminal behind
// servers the project did not write (ser2net, pyserial's server side).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/comm/device_namespace.h"
#include "tests/platform/comm/rfc2217/rfc2217_servers.h"
#include "tests/scale/dialog/valmora_fixture.h"

using namespace posbench::vscale;

namespace {

using posbench::comm::testing::PyserialServer;
using posbench::comm::testing::Ser2netServer;
using posbench::comm::testing::ThirdPartyServer;

class ValmoraOverNetwork : public ValmoraTest {
  protected:
    // A scale serving a network serial port on its own line, logging into scaleLog.
    VirtualScale& StartNetworkScale(const std::string& name) {
        ScaleLine line;
        line.network.serve = true;
        scales.push_back(std::make_unique<VirtualScale>(name, ScaleSettings{}, &scaleLog, line));
        std::string error;
        EXPECT_TRUE(scales.back()->Start(&error)) << error;
        return *scales.back();
    }

    // Chooses the line settings in the lists.
    void ChooseLine(const char* baud, const char* dataBits, const char* parity,
                    const char* stopBits) {
        ui.SelectItem(IDC_BAUD, baud);
        ui.SelectItem(IDC_DATA_BITS, dataBits);
        ui.SelectItem(IDC_PARITY, parity);
        ui.SelectItem(IDC_STOP_BITS, stopBits);
    }

    void ExpectWeight() {
        ui.Click(IDC_GET_WEIGHT);
        EXPECT_EQ(ui.Text(IDC_REPLY), kHexReply);
        EXPECT_EQ(ui.Text(IDC_STATUS), "--- O K ---");
        EXPECT_TRUE(ui.Enabled(IDC_GET_WEIGHT));
    }

    // Written by the scale's own thread: read it only once the scale has stopped.
    std::ostringstream scaleLog;
};

TEST_F(ValmoraOverNetwork, AtTheScalesOwnSevenEvenOneTheWeightComesBack) {
    VirtualScale& scale = StartNetworkScale("COM6");
    OpenDialog();
    ChooseLine("9600", "7", "Even", "1");
    EXPECT_EQ(OpenPort("6"),
              "Baud Rate: 9600\nBits: 7\nParity: Even\nStopBits: 1 stop bit\n"
              "Enable Parity Checking 0");
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 6 Opened");
    ExpectWeight();
    ExpectWeight();  // and again on the same connection
    EXPECT_EQ(scale.Received(), "W\rW\r");

    ui.Click(IDC_CLOSE_PORT);
    scale.Stop();
    EXPECT_NE(scaleLog.str().find("tool sends 9600 7E1, as the scale expects"), std::string::npos)
        << scaleLog.str();
    EXPECT_EQ(scaleLog.str().find("scale expects 9600 7E1"), std::string::npos) << scaleLog.str();
}

// 8N1 and 7E1 frames are both ten bits long: the scale reads the request's bit 7 as
// its parity bit, which is wrong for both bytes, so it hears nothing and stays silent.
TEST_F(ValmoraOverNetwork, AtEightNoneOneTheScaleHearsNoRequestAndTheLogSaysWhy) {
    VirtualScale& scale = StartNetworkScale("COM6");
    OpenDialog();
    EXPECT_EQ(OpenPort("6"),
              "Baud Rate: 9600\nBits: 8\nParity: None\nStopBits: 1 stop bit\n"
              "Enable Parity Checking 0");
    ui.Click(IDC_GET_WEIGHT);
    EXPECT_EQ(ui.Text(IDC_REPLY), "No Data");
    EXPECT_EQ(ui.Text(IDC_STATUS), "COM 6 Opened");
    EXPECT_EQ(scale.Received(), "");

    // Closing and choosing the scale's own line brings the weight.
    ui.Click(IDC_CLOSE_PORT);
    ChooseLine("9600", "7", "Even", "1");
    OpenPort("6");
    ExpectWeight();

    ui.Click(IDC_CLOSE_PORT);
    scale.Stop();
    EXPECT_NE(scaleLog.str().find("tool sends 9600 8N1, scale expects 9600 7E1"), std::string::npos)
        << scaleLog.str();
}

// The virtual scale on a pseudo-terminal, served by a server the project did not write.
class ValmoraThroughServer : public ValmoraOverNetwork,
                             public ::testing::WithParamInterface<std::string> {
  protected:
    ~ValmoraThroughServer() override {
        std::error_code ignored;
        if (!serverDir.empty()) std::filesystem::remove_all(serverDir, ignored);
    }
    // ser2net's configuration and pid file, outside the device namespace.
    std::string serverDir = MakeTempDir();

  private:
    static std::string MakeTempDir() {
        char pattern[] = "/tmp/posbench-e2e-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return made != nullptr ? made : "";
    }
};

TEST_P(ValmoraThroughServer, TheWeightComesBackThroughTheServer) {
    VirtualScale& scale = StartScale("COM4");
    std::unique_ptr<ThirdPartyServer> server;
    if (GetParam() == "pyserial")
        server = std::make_unique<PyserialServer>();
    else
        server = std::make_unique<Ser2netServer>(serverDir);
    ASSERT_FALSE(serverDir.empty());
    std::string error;
    ASSERT_TRUE(server->Start(scale.SlavePath(), &error)) << error;
    ASSERT_TRUE(posbench::comm::RegisterDevice(
        "COM9", "rfc2217://127.0.0.1:" + std::to_string(server->Port()), &error))
        << error;

    OpenDialog();
    EXPECT_THAT(ui.Items(IDC_PORT), ::testing::ElementsAre("4", "9"));
    EXPECT_THAT(OpenPort("9"), ::testing::StartsWith("Baud Rate: 9600\nBits: 8\nParity: None\n"));
    ExpectWeight();
    ExpectWeight();
    EXPECT_EQ(scale.Received(), "W\rW\r");
    ui.Click(IDC_CLOSE_PORT);
}

INSTANTIATE_TEST_SUITE_P(Servers, ValmoraThroughServer, ::testing::Values("ser2net", "pyserial"),
                         [](const auto& info) { return info.param; });

}  // namespace
