// Both virtual-device programs as a user runs them: what they refuse at start, with
// which words and exit code, and how they name and give back their namespace entry.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/comm/device_namespace.h"
#include "platform/comm/pty_pair.h"
#include "tests/support/free_port.h"
#include "tests/support/private_namespace.h"
#include "tests/support/read_text.h"
#include "tests/support/spawned_program.h"
#include "tests/support/timing.h"

namespace {

using posbench::testing::FreeLoopbackPort;
using posbench::testing::PrivateNamespace;
using posbench::testing::ReadText;
using posbench::testing::SpawnedProgram;
using posbench::testing::WaitFor;

// The tests loop over rows of this type, so one expectation is checked against both programs.
// `writesFiles` decides whether `Serve` passes `--out`, so a row with the wrong flag hands its
// program an option meant for the other.
struct Program {
    const char* name;
    const char* path;
    bool writesFiles;  // takes --out
};
// The order counts: tests pick the printer as `kPrograms[0]` and the scale as `kPrograms[1]`, and
// `reasons[0]` and `reasons[1]` below follow the same order.
const Program kPrograms[] = {{"virtual-printer", VIRTUAL_PRINTER_PROGRAM, true},
                             {"virtual-scale", VIRTUAL_SCALE_PROGRAM, false}};

// NAME, and where the program writes its files.
std::vector<std::string> Serve(const PrivateNamespace& names, const Program& program,
                               const std::string& name) {
    if (!program.writesFiles) return {name};
    return {name, "--out", names.out};
}

// An empty `exitCode` equals no number, so a run that gave no exit code fails a check such as
// `EXPECT_EQ(run.exitCode, 2)`.
struct Ended {
    std::optional<int> exitCode;
    std::string output;  // both streams
};

// Runs the program to its end (it is killed after a generous limit).
Ended RunToEnd(const PrivateNamespace& names, const Program& program,
               std::vector<std::string> args) {
    args.insert(args.begin(), program.path);
    const std::string log = names.root + "/" + program.name + ".log";
    // Both streams go to one file, named after the program alone. Tests that run a program several
    // times in one namespace read the first line of that file, so they count on each spawn
    // starting it afresh.
    SpawnedProgram running(args, {"", log, log});
    Ended run;
    // The wait comes before the read, so that the log holds all that the program wrote up to its
    // end.
    run.exitCode = running.WaitExit(std::chrono::seconds(10));
    run.output = ReadText(log);
    return run;
}

// Without a newline `find` gives `npos`, and the whole text is returned; empty text gives "".
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(DevicePrograms, AMistypedNameEndsBothTheSameWay) {
    PrivateNamespace names;
    // Each name breaks another part of the rule: a '..' inside, a '.' in front, a '/', and a
    // backslash (the last is COM\3 once the compiler has read the escape).
    for (const std::string bad : {"a..b", ".COM3", "a/COM3", "COM\\3"}) {
        std::vector<std::string> reasons;
        for (const Program& program : kPrograms) {
            const Ended run = RunToEnd(names, program, {bad});
            EXPECT_EQ(run.exitCode, 2) << program.name << " " << bad << ": " << run.output;
            const std::string prefix = std::string(program.name) + ": ";
            const std::string first = FirstLine(run.output);
            // `rfind` from position 0 matches at the very start or not at all. It is an ASSERT
            // because `substr` below throws when the line is shorter than the prefix.
            ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
            reasons.push_back(first.substr(prefix.size()));
            EXPECT_NE(run.output.find("usage: " + std::string(program.name)), std::string::npos)
                << run.output;
        }
        // With the program's name cut off, printer and scale must give the same words; the next
        // check then pins those words once for both.
        EXPECT_EQ(reasons[0], reasons[1]) << bad;
        EXPECT_EQ(reasons[0], "'" + bad +
                                  "' cannot name a device: a name is not empty, does not start "
                                  "with '.' and holds no '/', '\\', '..' or NUL");
    }
}

TEST(DevicePrograms, NameAndAttachAreOneRuleInBoth) {
    PrivateNamespace names;
    // These arguments go in without `Serve`, so neither case carries a NAME or `--out` beyond what
    // is listed. The second one gives a NAME and `--attach` together, which exclude each other.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "no device name"},
        {{"COM3", "--attach", "/dev/null"},
         "--attach takes no NAME: the tool opens the other end of the line"},
    };
    for (const auto& c : cases) {
        for (const Program& program : kPrograms) {
            const Ended run = RunToEnd(names, program, c.args);
            EXPECT_EQ(run.exitCode, 2) << program.name << ": " << run.output;
            EXPECT_EQ(FirstLine(run.output), std::string(program.name) + ": " + c.reason);
        }
    }
}

// The link an entry holds, "" when there is none.
std::string LinkOf(const PrivateNamespace& names, const std::string& entry) {
    // The overload with an error code does not throw: a missing entry, or one that is no link,
    // gives an empty path and so "".
    std::error_code code;
    return std::filesystem::read_symlink(names.dir + "/" + entry, code).string();
}

std::vector<std::string> WithPath(const Program& program, std::vector<std::string> args) {
    args.insert(args.begin(), program.path);
    return args;
}

// A program serving under a name until the test ends it.
class Serving {
  public:
    Serving(const PrivateNamespace& names, const Program& program, const std::string& name)
        : log(names.root + "/" + program.name + ".log"),
          m_program(WithPath(program, Serve(names, program, name)), {"", log, log}) {}
    // Looks through the whole log again and again until the text turns up, since the program
    // writes it at a moment the test can't know. False means that it never came.
    bool WaitForLog(const std::string& what) {
        return WaitFor([&] { return ReadText(log).find(what) != std::string::npos; });
    }
    int Stop() { return m_program.Stop(); }

    // Must stay declared before `m_program`: members are initialised in the order of declaration,
    // and the program is spawned with this path.
    const std::string log;

  private:
    SpawnedProgram m_program;
};

TEST(DevicePrograms, RefuseANameThatAnEntryHoldsAndLeaveTheEntryAsItWas) {
    PrivateNamespace names;
    std::string error;
    ASSERT_TRUE(posbench::comm::RegisterDevice("COM4", "tcp://192.0.2.10:9100", &error)) << error;
    for (const Program& program : kPrograms) {
        // The second spelling shows that a name is held whatever its case. The refusal repeats the
        // name as asked, but gives the entry as it is spelled in the namespace.
        for (const std::string asked : {"COM4", "com4"}) {
            const Ended run = RunToEnd(names, program, Serve(names, program, asked));
            EXPECT_EQ(run.exitCode, 2) << program.name << " " << asked << ": " << run.output;
            EXPECT_EQ(FirstLine(run.output),
                      std::string(program.name) + ": " + asked +
                          " is taken: the entry COM4 -> tcp://192.0.2.10:9100 is there already "
                          "(posbench-devices remove COM4 removes it); choose another name");
            EXPECT_EQ(LinkOf(names, "COM4"), "tcp://192.0.2.10:9100") << program.name;
            // A refused program must not leave a second entry in its own spelling beside the one
            // that holds the name.
            EXPECT_EQ(LinkOf(names, "com4"), "") << program.name;
        }
    }
}

TEST(DevicePrograms, NameTheirEntryAlikeAndRemoveOnlyTheLinkTheyMade) {
    for (const Program& program : kPrograms) {
        // A namespace for each program, because the second block below ends with COM7 still
        // registered; in a shared one the scale would find the name taken.
        PrivateNamespace names;
        {
            // The inner scope ends this device before the next one asks for the same name.
            Serving serving(names, program, "COM7");
            ASSERT_TRUE(serving.WaitForLog("COM7 -> /dev/pts/")) << ReadText(serving.log);
            // The number of the pseudo-terminal differs from run to run, so the expected line is
            // built from the link itself. The wait above makes sure that the link is there to be
            // read.
            const std::string pts = LinkOf(names, "COM7");
            EXPECT_EQ(FirstLine(ReadText(serving.log)),
                      "COM7 -> " + pts + " (namespace " + names.dir + ")");
            EXPECT_EQ(serving.Stop(), 0);
            // The newlines on both sides ask for a line that says just this, not for the words
            // somewhere inside a longer one.
            EXPECT_NE(ReadText(serving.log).find("\nCOM7 removed\n"), std::string::npos)
                << ReadText(serving.log);
            EXPECT_EQ(LinkOf(names, "COM7"), "");
        }
        {
            // A technician points the name elsewhere while the device runs: that entry stays.
            Serving serving(names, program, "COM7");
            ASSERT_TRUE(serving.WaitForLog("COM7 -> /dev/pts/")) << ReadText(serving.log);
            std::string error;
            // Only after the wait: registered earlier, this entry would hold the name and the
            // device would refuse to start instead of finding its entry changed at the end.
            ASSERT_TRUE(posbench::comm::RegisterDevice("COM7", "tcp://192.0.2.10:9100", &error))
                << error;
            // Leaving a changed entry alone counts as a normal end, so the exit code is 0 here as
            // well.
            EXPECT_EQ(serving.Stop(), 0);
            EXPECT_EQ(LinkOf(names, "COM7"), "tcp://192.0.2.10:9100") << program.name;
            EXPECT_NE(ReadText(serving.log)
                          .find("COM7 left as it is: its entry was changed while the device ran"),
                      std::string::npos)
                << ReadText(serving.log);
        }
    }
}

TEST(VirtualPrinterProgram, AttachesToATerminalOrAPrinterGadgetAndRefusesOtherNodes) {
    PrivateNamespace names;
    const Ended printer = RunToEnd(names, kPrograms[0], {"--attach", "/dev/null"});
    // Exit code 1, not 2: the command line is in order and it is the node that does not fit. A bad
    // or taken name, or an `--out` that can't be used, ends with 2.
    EXPECT_EQ(printer.exitCode, 1) << printer.output;
    EXPECT_EQ(FirstLine(printer.output),
              "virtual-printer: /dev/null is neither a terminal nor a USB printer gadget");
    // A scale has no printer class: only a terminal.
    const Ended scale = RunToEnd(names, kPrograms[1], {"--attach", "/dev/null"});
    EXPECT_EQ(scale.exitCode, 1) << scale.output;
    EXPECT_EQ(FirstLine(scale.output), "virtual-scale: /dev/null is not a terminal");
}

TEST(DevicePrograms, AnAttachedTerminalThatHangsUpEndsThemWithExitOne) {
    PrivateNamespace names;
    for (const Program& program : kPrograms) {
        auto pty = posbench::comm::PtyPair::Open();
        ASSERT_TRUE(pty);
        const std::string log = names.root + "/" + program.name + "-attached.log";
        std::vector<std::string> args = {program.path, "--attach", pty->SlavePath()};
        // `Serve` can't be used here, since it puts a NAME in front and `--attach` takes none; the
        // printer still needs its `--out`.
        if (program.writesFiles) args.insert(args.end(), {"--out", names.out});
        SpawnedProgram device(args, {"", log, log});
        // The program has to hold the slave end before the master is closed. Closed sooner, the
        // test would see a terminal that can't be opened rather than one that hangs up.
        ASSERT_TRUE(WaitFor([&] {
            return ReadText(log).find(" on " + pty->SlavePath() + ": ") != std::string::npos;
        })) << ReadText(log);
        // Closing the master end hangs up the slave, which is how a pseudo-terminal stands in for
        // an adapter that is pulled out.
        pty->CloseMaster();
        EXPECT_EQ(device.WaitExit(std::chrono::seconds(10)), 1) << program.name;
        EXPECT_NE(ReadText(log).find(std::string(program.name) + ": " + pty->SlavePath() +
                                     " hung up (adapter pulled out, or the other end closed): "
                                     "ending"),
                  std::string::npos)
            << ReadText(log);
    }
}

TEST(DevicePrograms, ServeOnTheAddressAndPortAskedAndNameThem) {
    PrivateNamespace names;
    // `program` refers into `kPrograms`, which outlives each case, so a row is named and not
    // copied.
    struct Case {
        const Program& program;
        std::string scheme;
        std::string flag;
    };
    for (const Case& c :
         {Case{kPrograms[0], "rfc2217", "--rfc2217"}, Case{kPrograms[1], "rfc2217", "--rfc2217"},
          Case{kPrograms[0], "tcp", "--tcp"}}) {
        const std::string port = std::to_string(FreeLoopbackPort());
        std::vector<std::string> args = WithPath(c.program, Serve(names, c.program, "COM9"));
        // The port is joined to its flag with '=', while `--listen` takes its value as the next
        // argument. An address other than the usual loopback one shows that `--listen` was
        // followed.
        args.insert(args.end(), {c.flag + "=" + port, "--listen", "127.0.0.2"});
        const std::string log = names.root + "/" + c.program.name + "-" + c.scheme + ".log";
        SpawnedProgram device(args, {"", log, log});
        const std::string named =
            "COM9 -> " + c.scheme + "://127.0.0.2:" + port + " (namespace " + names.dir + ")";
        EXPECT_TRUE(WaitFor([&] { return ReadText(log).find(named) != std::string::npos; }))
            << c.program.name << " " << c.flag << ": " << ReadText(log);
        // The link must hold the same address as the log line, because the link is what a tool
        // follows to reach the device.
        EXPECT_EQ(LinkOf(names, "COM9"), c.scheme + "://127.0.0.2:" + port);
        EXPECT_EQ(device.Stop(), 0) << c.program.name;
    }
}

TEST(DevicePrograms, APortTakenAlreadyEndsThemWithTheSystemsReason) {
    PrivateNamespace names;
    // `SOCK_CLOEXEC` keeps the spawned programs from inheriting this socket, so the test alone
    // holds the port.
    const int taken = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so `bind` lets the system choose a free one; `getsockname` then writes the
    // chosen port back into `address`, in network byte order, hence `ntohs` below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    struct Case {
        const Program& program;
        std::string flag;
    };
    for (const Case& c :
         {Case{kPrograms[0], "--rfc2217=" + port}, Case{kPrograms[1], "--rfc2217=" + port},
          Case{kPrograms[0], "--tcp=" + port}}) {
        // No `--listen` is given, so the clash has to show on the address that the program takes
        // by default.
        std::vector<std::string> args = Serve(names, c.program, "COM9");
        args.push_back(c.flag);
        const Ended run = RunToEnd(names, c.program, args);
        EXPECT_EQ(run.exitCode, 1) << c.program.name << " " << c.flag << ": " << run.output;
        EXPECT_NE(run.output.find("Address already in use"), std::string::npos) << run.output;
        // A program that could not get its port must leave no name behind that leads to someone
        // else's server.
        EXPECT_EQ(LinkOf(names, "COM9"), "") << c.program.name << " " << c.flag;
    }
    ::close(taken);
}

TEST(VirtualPrinterProgram, ChecksItsOutFolderAtStartWithTheSystemsReason) {
    PrivateNamespace names;
    const std::string file = names.root + "/receipts";
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the first run.
    std::ofstream(file) << "not a folder";
    // The first path is a file itself, the second would have to be made beneath one; the system
    // gives the same reason for both.
    const struct {
        std::string out;
        std::string reason;
    } cases[] = {
        {file, "Not a directory"},
        {file + "/below", "Not a directory"},
    };
    for (const auto& c : cases) {
        const Ended run = RunToEnd(names, kPrograms[0], {"COM3", "--out", c.out});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(FirstLine(run.output), "virtual-printer: --out " + c.out + ": " + c.reason);
        EXPECT_EQ(LinkOf(names, "COM3"), "") << "no name for a printer that never served";
    }
    // A folder that is not there yet is made before the printer serves.
    const std::string fresh = names.root + "/new/receipts";
    // Its own log, so that the wait below can't match text of the refused runs.
    const std::string log = names.root + "/fresh.log";
    SpawnedProgram printer({VIRTUAL_PRINTER_PROGRAM, "COM3", "--out", fresh}, {"", log, log});
    EXPECT_TRUE(WaitFor([&] { return ReadText(log).find("COM3 -> ") != std::string::npos; }))
        << ReadText(log);
    // Checked as soon as the name is announced, which ties the order down: first the folder, then
    // the entry.
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
}

}  // namespace
