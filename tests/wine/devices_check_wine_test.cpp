// posbench-devices.exe check under Wine, against the virtual devices of this build: a
// scale and a printer on COM names through the relay, a scale behind an RFC 2217 port
// and printers on raw TCP, reached by their addresses. What a user sees: the exit code,
// the table, the JSON and the metrics file, which promtool must accept. Needs
// $POSBENCH_WINDOWS_DIST and $WINEPREFIX (scripts/test-windows.sh sets them up).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/private_namespace.h"
#include "tests/support/spawned_program.h"
#include "tests/wine/mapped_port.h"

namespace {

namespace fs = std::filesystem;
using posbench::testing::LoggedIn;
using posbench::testing::ReadText;
using posbench::testing::SpawnedProgram;
using posbench::wine::Env;
using posbench::wine::MappedPort;
using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
    int exitCode = -1;
    std::string out;  // line ends as on Linux
    std::string err;
};

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A virtual device of this build in the test's namespace, and where its name points.
struct VirtualDevice {
    VirtualDevice(std::vector<std::string> args, const std::string& name,
                  const posbench::testing::PrivateNamespace& names)
        : log(names.root + "/" + name + ".log"),
          program(std::move(args), LoggedIn(names.out, log)) {
        const fs::path entry = fs::path(names.dir) / name;
        posbench::xsession::WaitFor([&] { return fs::is_symlink(entry); }, 10);
        std::error_code ignored;
        target = fs::read_symlink(entry, ignored).string();
    }
    std::string log;
    SpawnedProgram program;
    std::string target;  // a terminal, or tcp:// or rfc2217:// with the port it took
};

class DevicesCheckUnderWine : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (Env("POSBENCH_WINDOWS_DIST").empty() || Env("WINEPREFIX").empty()) return;
        names = new posbench::testing::PrivateNamespace;
        auto printer = [](const std::string& name, std::vector<std::string> options) {
            std::vector<std::string> args{VIRTUAL_PRINTER_PROGRAM, name, "--out", names->out};
            args.insert(args.end(), options.begin(), options.end());
            return std::make_unique<VirtualDevice>(args, name, *names);
        };
        scale = std::make_unique<VirtualDevice>(
            std::vector<std::string>{VIRTUAL_SCALE_PROGRAM, "COM7", "--weight", "01.23"}, "COM7",
            *names);
        networkScale = std::make_unique<VirtualDevice>(
            std::vector<std::string>{VIRTUAL_SCALE_PROGRAM, "NETSCALE", "--rfc2217=0", "--need-dtr",
                                     "--weight", "02.50", "--unit", "KG"},
            "NETSCALE", *names);
        serialPrinter = printer("COM3", {});
        tcpPrinter = printer("NETPRINTER", {"--tcp=0"});
        paperOut = printer("PAPEROUT", {"--tcp=0", "--paper", "out"});
        com7 = std::make_unique<MappedPort>(7, scale->target, names->root);
        com3 = std::make_unique<MappedPort>(3, serialPrinter->target, names->root);
    }
    static void TearDownTestSuite() {
        com3.reset();
        com7.reset();
        for (auto* device : {&scale, &networkScale, &serialPrinter, &tcpPrinter, &paperOut})
            device->reset();
        delete names;
        names = nullptr;
        posbench::wine::Wine("wineserver -k");
    }
    void SetUp() override {
        if (names == nullptr) GTEST_SKIP() << "needs $POSBENCH_WINDOWS_DIST and $WINEPREFIX";
        for (const auto* device : {&scale, &networkScale, &serialPrinter, &tcpPrinter, &paperOut})
            ASSERT_FALSE((*device)->target.empty()) << ReadText((*device)->log);
        ASSERT_TRUE(com7->ready && com3->ready)
            << "relay: " << com7->terminal << " " << com3->terminal;
    }

    // posbench-devices.exe from the dist folder with these words.
    static Outcome Check(const std::vector<std::string>& words) {
        std::vector<std::string> args{"/bin/bash", WINE_SAFE_SCRIPT, "wine",
                                      Env("POSBENCH_WINDOWS_DIST") + "/posbench-devices.exe"};
        args.insert(args.end(), words.begin(), words.end());
        const std::string out = names->root + "/check.out", err = names->root + "/check.err";
        SpawnedProgram program(args, {names->root, out, err});
        Outcome outcome;
        outcome.exitCode = program.WaitExit(std::chrono::seconds(60)).value_or(-2);
        outcome.out = WithoutCarriageReturns(ReadText(out));
        outcome.err = WithoutCarriageReturns(ReadText(err));
        return outcome;
    }

    // The path as a Windows program gives it: drive Z: is the root of this machine.
    static std::string WindowsPath(const std::string& path) {
        std::string text = "Z:" + path;
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }

    static inline posbench::testing::PrivateNamespace* names = nullptr;
    static inline std::unique_ptr<VirtualDevice> scale, networkScale, serialPrinter, tcpPrinter,
        paperOut;
    static inline std::unique_ptr<MappedPort> com7, com3;
};

TEST_F(DevicesCheckUnderWine, TableShowsEveryKindOfPortAndExitsZeroWhenAllPass) {
    const Outcome outcome =
        Check({"check", "scale:COM7", "printer:COM3", "scale:" + networkScale->target,
               "printer:" + tcpPrinter->target});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    // One row per device, in the order given: name, kind, target, result, status.
    const std::vector<std::string> rows = {
        R"(COM7 +scale +\S+ +ok +01\.23 LB, ok +\d+)",
        R"(COM3 +printer +\S+ +ok +online +\d+)",
        networkScale->target + R"( +scale +)" + networkScale->target +
            R"( +ok +02\.50 KG, ok +\d+)",
        tcpPrinter->target + R"( +printer +)" + tcpPrinter->target + R"( +ok +online +\d+)",
    };
    std::string pattern = R"(NAME +KIND +TARGET +RESULT +STATUS +MS\n)";
    for (const std::string& row : rows) pattern += row + "\n";
    pattern += "4 of 4 passed\n";
    EXPECT_TRUE(std::regex_match(outcome.out, std::regex(pattern))) << outcome.out;
    EXPECT_EQ(outcome.err, "");
}

TEST_F(DevicesCheckUnderWine, JsonAndMetricsFromAListFileTellThePrinterWithoutPaper) {
    const std::string lanes = names->root + "/lanes.txt";
    // COM7 is opened once in this suite: Wine cannot set 7 data bits and even parity again
    // on the relay's pseudo-terminal once a program has left them there (its tcsetattr
    // fails), a limit of the relay, not of the program.
    std::ofstream(lanes) << "# lane 1\nscale:" << networkScale->target
                         << "\nprinter:" << tcpPrinter->target << "\n\nprinter:" << paperOut->target
                         << "\n";
    const std::string metrics = names->root + "/devices.prom";
    fs::remove(metrics);
    const Outcome outcome =
        Check({"check", "--from", WindowsPath(lanes), "printer:COM3", "--json", "--prometheus",
               WindowsPath(metrics), "--jobs", "2", "--timeout", "10"});
    EXPECT_EQ(outcome.exitCode, 1) << "one device failed: " << outcome.out << outcome.err;

    const std::string& json = outcome.out;
    EXPECT_THAT(json, HasSubstr(R"({"name":")" + networkScale->target +
                                R"(","kind":"scale",)"
                                R"("target":")" +
                                networkScale->target +
                                R"(","result":"ok","passed":true,"status":"02.50 KG, ok")"));
    EXPECT_THAT(json,
                HasSubstr(R"({"name":")" + paperOut->target + R"(","kind":"printer","target":")" +
                          paperOut->target + R"(","result":"fault","passed":false,)"));
    EXPECT_THAT(
        json, HasSubstr(R"({"name":")" + tcpPrinter->target + R"(","kind":"printer","target":")" +
                        tcpPrinter->target + R"(","result":"ok","passed":true,"status":"online")"));
    EXPECT_THAT(json, HasSubstr(R"({"name":"COM3","kind":"printer",)"));
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 6) << "[, four devices, ]: " << json;

    const std::string text = ReadText(metrics);
    auto labels = [](const std::string& kind, const std::string& name, const std::string& target) {
        return "{kind=\"" + kind + "\",name=\"" + name + "\",target=\"" + target + "\"}";
    };
    EXPECT_THAT(text, HasSubstr("posbench_device_up" +
                                labels("printer", paperOut->target, paperOut->target) + " 0\n"));
    EXPECT_THAT(text, HasSubstr("posbench_printer_paper_out" +
                                labels("printer", paperOut->target, paperOut->target) + " 1\n"));
    EXPECT_THAT(text,
                HasSubstr("posbench_device_up" +
                          labels("printer", tcpPrinter->target, tcpPrinter->target) + " 1\n"));
    EXPECT_THAT(text,
                HasSubstr("posbench_device_up" +
                          labels("scale", networkScale->target, networkScale->target) + " 1\n"));
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(posbench_device_up\{kind="printer",name="COM3",target="[^"]+"\} 1\n)")))
        << text;
    EXPECT_THAT(text, Not(HasSubstr("\r"))) << "the collector reads lines ended by LF";
    EXPECT_EQ(posbench::xsession::Shell("promtool check metrics < " + metrics +
                                        " >/dev/null 2>&1; echo $?"),
              "0")
        << posbench::xsession::Shell("promtool check metrics < " + metrics + " 2>&1");
    // No temporary file is left beside it.
    int beside = 0;
    for (const auto& entry : fs::directory_iterator(names->root))
        beside += entry.path().filename().string().rfind("devices.prom", 0) == 0;
    EXPECT_EQ(beside, 1);
}

TEST_F(DevicesCheckUnderWine, NamesThatNameNothingFailAndTheCommandLineIsChecked) {
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        std::string said;  // in the output or the errors
    };
    const Case cases[] = {
        // A COM name the system does not have, a printer that refuses the connection.
        {{"check", "scale:COM9"}, 1, "COM9 names no device"},
        {{"check", "printer:tcp://127.0.0.1:1"}, 1, "not-found"},
        {{"check", "scale:COM7", "scale:com7"}, 2, "com7 is listed twice"},
        {{"check", "--timeout", "0", "scale:COM7"}, 2, "--timeout takes seconds above 0"},
        {{"check", "--jobs", "0", "scale:COM7"}, 2, "--jobs takes a number from 1 to 4096"},
        {{"check", "--help"}, 0, "rfc2217://HOST:PORT"},
        // The commands that manage the Linux build's device names are not offered.
        {{"--help"}, 0, "list, add, remove and which are not offered on Windows"},
        {{"list"}, 2, "list is not offered on Windows"},
        {{"add", "COM5", "tcp://192.0.2.10:9100"}, 2, "add is not offered on Windows"},
        {{"frob"}, 2, "unknown command frob"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Check(c.words);
        const std::string said = outcome.out + outcome.err;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.words.back() << ": " << said;
        EXPECT_THAT(said, HasSubstr(c.said)) << c.words.back();
    }
}

}  // namespace
