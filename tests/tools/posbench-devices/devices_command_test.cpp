// posbench-devices in a namespace of the test's own: what it lists, adds, removes and
// resolves is what the tools see through the same library.
#include "tools/posbench-devices/devices_command.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/pty_device.h"
#include "tests/support/user_locale.h"
#include "tools/posbench-devices/device_access.h"

namespace posbench::devices {
namespace {

using posbench::testing::MillisecondsSince;
using posbench::testing::PrivateNamespaceTest;
using posbench::testing::PtyDevice;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Runs the posbench-devices command inside the test process, with string streams for its output,
// and compares exit code and text with what the library then says about the namespace. Each test
// of the fixture starts with an empty namespace and one open pseudo-terminal, which serves as a
// device that is present; paths under root_ that were never created play the unplugged ones. The
// exit codes tell the outcomes apart: 0 for done, 1 for a request that was understood but failed,
// 2 for a wrong command line. The last tests call PermissionAdvice directly on temporary files
// whose group they choose.
struct Result {
    int code = 0;
    std::string out, err;
};

class DevicesCommand : public PrivateNamespaceTest {
  protected:
    void SetUp() override {
        // The base class has to set up first, since this override replaces its SetUp and the tests
        // rely on the root_ and dir_ it provides.
        PrivateNamespaceTest::SetUp();
        std::string error;
        pty_ = comm::PtyPair::Open(&error);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use pty_
        // without looking.
        ASSERT_TRUE(pty_) << error;
    }
    // The arguments start with the command word, without a program name. Each call has fresh
    // streams, so a result holds the text of that one call.
    static Result Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunDevicesCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Held for the whole test, because the slave's node goes away once the master end is closed.
    std::optional<comm::PtyPair> pty_;
};

TEST_F(DevicesCommand, AddedNamesAreWhatTheToolsOfferAndWhichResolvesThem) {
    const Result added = Run({"add", "COM5", pty_->SlavePath()});
    EXPECT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, "COM5 -> " + pty_->SlavePath() + "\n");
    // Asked of the library and not of the command, which shows that the entry was really stored
    // and not merely printed.
    EXPECT_THAT(comm::ListDevices(), ElementsAre("COM5"));

    for (const char* spelling : {"COM5", "com5"}) {
        const Result which = Run({"which", spelling});
        EXPECT_EQ(which.code, 0) << spelling;
        // The whole output is the target and a newline, with nothing around it.
        EXPECT_EQ(which.out, pty_->SlavePath() + "\n") << spelling;
    }
    const Result unknown = Run({"which", "COM9"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_THAT(unknown.err, HasSubstr("COM9 names no device"));
}

TEST_F(DevicesCommand, WhichFindsANameAsTheNamespaceFoldsItInATurkishLocaleToo) {
    ASSERT_EQ(Run({"add", "PRINTER", root_ + "/unplugged"}).code, 0);
    // There, tolower('I') is not 'i'.
    posbench::testing::UserLocale turkish("tr_TR");
    ASSERT_TRUE(turkish.Built()) << "localedef (packages locales, libc-l10n) is needed";
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    const Result which = Run({"which", "printer"});
    // The target does not exist, so the code is 1 even though the name is found. The message tells
    // the cases apart: it gives the entry's own spelling, PRINTER, where a failed lookup would say
    // that the name names no device.
    EXPECT_EQ(which.code, 1);
    EXPECT_THAT(which.err, HasSubstr("PRINTER points at " + root_ + "/unplugged"));
}

TEST_F(DevicesCommand, ListShowsTargetOriginAndWhetherEachIsPresent) {
    ASSERT_EQ(Run({"add", "COM5", pty_->SlavePath()}).code, 0);
    // An absent target is no error: the entry is stored, the code is 0, and the text mentions that
    // the device is missing.
    const Result later = Run({"add", "COM12", root_ + "/usb-adapter-port0"});
    EXPECT_EQ(later.code, 0) << later.err;
    EXPECT_THAT(later.out, HasSubstr("not present now"));

    const Result list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    std::istringstream lines(list.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // Four rows are the line with the folder, the header and one row for each of the two entries.
    ASSERT_EQ(rows.size(), 4u) << list.out;
    EXPECT_EQ(rows[0], "Device names in " + dir_);
    EXPECT_THAT(rows[1], MatchesRegex("NAME +TARGET +ORIGIN +PRESENT"));
    // MatchesRegex has to match the whole row, so text after the last column would fail. COM5
    // stands before COM12, which plain text order would turn round.
    EXPECT_THAT(rows[2], MatchesRegex("COM5 +" + pty_->SlavePath() + " +explicit +yes"));
    EXPECT_THAT(rows[3], MatchesRegex("COM12 +" + root_ + "/usb-adapter-port0 +explicit +no"));
    // The tools offer only the present one; which says why the other is not offered.
    EXPECT_THAT(comm::ListDevices(), ElementsAre("COM5"));
    EXPECT_THAT(Run({"which", "COM12"}).err, HasSubstr("not present now"));
}

TEST_F(DevicesCommand, ListSaysWhichDeviceEachPresentNameIsInAColumnOfItsOwn) {
    ASSERT_EQ(Run({"add", "COM5", pty_->SlavePath()}).code, 0);
    ASSERT_EQ(Run({"add", "COM12", root_ + "/usb-adapter-port0"}).code, 0);
    // /dev/null serves as a device that is present but that the describe function below has
    // nothing to say about.
    ASSERT_EQ(Run({"add", "LPT1", "/dev/null"}).code, 0);
    std::vector<std::string> asked;
    // Stands in for the lookup of device names and records each target it is asked about. Only the
    // pseudo-terminal gets a name; the empty string means there is nothing to show.
    const auto describe = [&](const std::string& target) {
        asked.push_back(target);
        return target == pty_->SlavePath() ? std::string("Acme TM-100") : std::string();
    };
    std::ostringstream out;
    // Called directly, because the describe function cannot be passed through the command's
    // arguments.
    EXPECT_EQ(RunListCommand(out, describe), 0);
    std::istringstream lines(out.str());
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 5u) << out.str();
    // A column of its own although the last row has nothing to say.
    EXPECT_THAT(rows[1], MatchesRegex("NAME +TARGET +ORIGIN +PRESENT  DEVICE"));
    EXPECT_THAT(rows[2],
                MatchesRegex("COM5 +" + pty_->SlavePath() + " +explicit +yes +Acme TM-100"));
    // The column starts where its header does; a row with nothing to say ends at PRESENT.
    EXPECT_EQ(rows[2].find("Acme"), rows[1].find("DEVICE")) << out.str();
    EXPECT_THAT(rows[3], MatchesRegex("COM12 +" + root_ + "/usb-adapter-port0 +explicit +no"));
    EXPECT_THAT(rows[4], MatchesRegex("LPT1 +/dev/null +explicit +yes"));
    // Only the present ones are looked up: an absent target may be anything.
    EXPECT_THAT(asked, ::testing::UnorderedElementsAre(pty_->SlavePath(), "/dev/null"));
}

TEST_F(DevicesCommand, RefusesWhatTheNamespaceRefusesAndCreatesNothing) {
    const std::string file = root_ + "/notes.txt";
    // The temporary stream is closed at the end of the statement, so the file exists before the
    // first case uses it.
    std::ofstream(file) << "x";
    struct Case {
        std::string name, target, says;
    };
    // The first five cases pair a good target with a bad name, the others a good name with a bad
    // target. Among the targets are a regular file, a directory, a port above 65535, an address
    // without a port and a bracket that is not closed.
    const std::vector<Case> cases = {
        {"", pty_->SlavePath(), "cannot name a device"},
        {"../COM5", pty_->SlavePath(), "cannot name a device"},
        {"a/COM5", pty_->SlavePath(), "cannot name a device"},
        {"COM\\5", pty_->SlavePath(), "cannot name a device"},
        {".COM5", pty_->SlavePath(), "cannot name a device"},
        {"COM5", file, "is not a device"},
        {"COM5", root_, "is not a device"},
        {"COM5", "tcp://192.0.2.10:99999", "is not a network port"},
        {"COM5", "tcp://192.0.2.10", "is not a network port"},
        {"COM5", "rfc2217://[::1:4000", "is not a network port"},
    };
    for (const Case& c : cases) {
        const Result result = Run({"add", c.name, c.target});
        EXPECT_EQ(result.code, 1) << c.name << " " << c.target;
        EXPECT_THAT(result.err, HasSubstr(c.says)) << c.name << " " << c.target;
        EXPECT_THAT(result.out, IsEmpty());
    }
    // Looked for on disk as well as through the library, so a stray file that is not listed as an
    // entry would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/COM5"));
    EXPECT_THAT(comm::ListDeviceEntries(), IsEmpty());
}

TEST_F(DevicesCommand, RemoveTakesTheNameAwayOnceAndAWrongCommandLineIsAUsageError) {
    ASSERT_EQ(Run({"add", "COM5", pty_->SlavePath()}).code, 0);
    const Result removed = Run({"remove", "com5"});
    EXPECT_EQ(removed.code, 0);
    // The answer repeats the name as typed, although the entry was stored as COM5.
    EXPECT_EQ(removed.out, "com5 removed\n");
    EXPECT_THAT(comm::ListDeviceEntries(), IsEmpty());
    const Result again = Run({"remove", "COM5"});
    EXPECT_EQ(again.code, 1);
    EXPECT_THAT(again.err, HasSubstr("there is no entry COM5"));

    // The first line says what was wrong, then the usage follows.
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // The counts in the messages matter too: one argument is singular, none and two are plural.
    const std::vector<Case> cases = {
        {{}, "posbench-devices: no command given"},
        {{"frob"}, "posbench-devices: unknown command frob"},
        {{"list", "--bogus"}, "posbench-devices: list takes no arguments, not --bogus"},
        {{"list", "COM5"}, "posbench-devices: list takes no arguments, not COM5"},
        {{"add", "COM5"}, "posbench-devices: add takes a NAME and a TARGET, not 1 argument"},
        {{"remove"}, "posbench-devices: remove takes one NAME, not 0 arguments"},
        {{"which", "COM5", "COM6"}, "posbench-devices: which takes one NAME, not 2 arguments"},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.code, 2) << c.firstLine;
        // Without a newline find returns npos and substr gives the whole text, so the comparison
        // still holds for a single line.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine);
        EXPECT_THAT(result.err, HasSubstr("\nusage: posbench-devices list\n")) << c.firstLine;
    }
    // Asking for help is no mistake, so it ends with 0 and not with the 2 of a usage error.
    EXPECT_EQ(Run({"--help"}).code, 0);
}

TEST_F(DevicesCommand, AddTakesSchemesInAnyCaseAndRefusesOnesItDoesNotKnow) {
    // A scheme matches without regard to case, and the entry holds it as the tools read it.
    struct Stored {
        std::string written, stored;
    };
    for (const Stored& c :
         std::vector<Stored>{{"TCP://192.0.2.10:9100", "tcp://192.0.2.10:9100"},
                             {"Rfc2217://127.0.0.1:4001", "rfc2217://127.0.0.1:4001"}}) {
        // The second round adds COM5 while the first entry is still there, so this also shows that
        // adding an existing name replaces its target.
        const Result added = Run({"add", "COM5", c.written});
        EXPECT_EQ(added.code, 0) << c.written << ": " << added.err;
        EXPECT_EQ(added.out, "COM5 -> " + c.stored + "\n");
        EXPECT_EQ(Run({"which", "COM5"}).out, c.stored + "\n");
    }
    ASSERT_EQ(Run({"remove", "COM5"}).code, 0);

    // A URL of a scheme the tools do not know is refused, naming the ones they know;
    // it is never stored as a path.
    struct Refused {
        std::string target, says;
    };
    // The first four have a well-formed scheme that is unknown; plus, dot and hyphen are allowed
    // after the first letter. The last two have a known scheme but no host where one belongs: one
    // has a single slash, the other an empty host.
    const std::vector<Refused> refused = {
        {"http://host:9100", "http: is no scheme they know"},
        {"tpc://192.0.2.10:9100", "tpc: is no scheme they know"},
        {"lpd+x.1://host/queue", "lpd+x.1: is no scheme they know"},
        {"raw-tcp://192.0.2.10:9100", "raw-tcp: is no scheme they know"},
        {"tcp:/192.0.2.10:9100", "is not a network port the tools can open"},
        {"TCP:///192.0.2.10:9100", "is not a network port the tools can open"},
    };
    for (const Refused& c : refused) {
        const Result result = Run({"add", "COM6", c.target});
        EXPECT_EQ(result.code, 1) << c.target << ": " << result.out;
        EXPECT_THAT(result.err, HasSubstr(c.says)) << c.target;
        EXPECT_THAT(result.err, HasSubstr("rfc2217://HOST:PORT or tcp://HOST:PORT")) << c.target;
    }
    EXPECT_THAT(comm::ListDeviceEntries(), IsEmpty());

    // What is no scheme (it starts with no letter, or holds a byte no scheme holds) is a
    // path, and stored as one.
    for (const std::string path :
         {"_x:/y", "{x:/y", "1tcp:/y", "a_b:/y", "a~b:/y", "-:/y", "a b:/y", "by-id/a:/y"}) {
        // A relative path is stored with the current directory in front, so only the end of the
        // line is compared. In by-id/a:/y the slash comes before the colon, so what precedes the
        // colon is no scheme.
        const Result added = Run({"add", "COM7", path});
        EXPECT_EQ(added.code, 0) << path << ": " << added.err;
        EXPECT_THAT(added.out, HasSubstr("/" + path + "\n")) << path;
    }
}

TEST_F(DevicesCommand, AddSaysWhatItStoredForARelativePath) {
    const std::string folder = root_ + "/by-id";
    std::filesystem::create_directories(folder);
    // The current directory belongs to the whole process. Both commands run first and the old
    // directory is restored before anything is checked, so later tests are not affected.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const Result added = Run({"add", "COM5", "../usb-adapter-port0"});
    const Result which = Run({"which", "COM5"});
    std::filesystem::current_path(before);
    EXPECT_EQ(added.code, 0) << added.err;
    const std::string stored = root_ + "/usb-adapter-port0";
    // The .. is resolved against the folder the command ran in, giving a path directly under
    // root_. Only the first line is compared, as a remark about the missing device follows.
    EXPECT_EQ(added.out.substr(0, added.out.find('\n')), "COM5 -> " + stored);
    EXPECT_THAT(added.out, HasSubstr("once " + stored + " is there"));
    EXPECT_THAT(which.err, HasSubstr("points at " + stored + ", which is not present now"));
}

// A user outside the device's group hears, when adding it, that the tools could not open
// it and what to do. Run as root, the test adds it as the unprivileged user nobody.
TEST_F(DevicesCommand, AddingADeviceTheUserMayNotOpenSaysHowToGetAccess) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to add the device as another user";
    constexpr uid_t kNobody = 65534;
    // The other user must be able to pass through root_ and to create the entry in dir_. Otherwise
    // adding would fail for want of access to the namespace and not reach the device.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all |
                                            std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
    std::filesystem::create_directories(dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    // Only the child gives up root. The change cannot be undone in a process, and the tests that
    // follow still need their rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(output[0]);
        // The order matters: after setuid the process may no longer change its groups. The
        // supplementary groups go too, since one of them might still open the device. The child
        // leaves by _exit so that it runs no destructors or exit handlers meant for the parent;
        // 100 and 101 mark failures of the test's own steps.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        const Result added = Run({"add", "COM5", pty_->SlavePath()});
        const std::string text = added.out + added.err;
        if (::write(output[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ::_exit(101);
        ::_exit(added.code);
    }
    ::close(output[1]);
    std::string text;
    char buffer[4096];
    // The parent has closed its writing end, so read returns 0 once the child is gone. Reading
    // before waitpid also keeps a child with much to say from blocking on a full pipe.
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The entry is stored although the user may not open the device: the advice comes on top of a
    // successful add.
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_THAT(text, HasSubstr("COM5 -> " + pty_->SlavePath() + "\n  you may not open " +
                                pty_->SlavePath() + " (Permission denied)"));
}

TEST(DeviceAccess, PermissionAdviceNamesTheGroupThatOwnsTheDevice) {
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
    // characters.
    char pattern[] = "/tmp/posbench-access-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Any group other than root's will do; dialout where the system has it.
    const group* owner = ::getgrnam("dialout");
    if (owner == nullptr) owner = ::getgrgid(::getgid() != 0 ? ::getgid() : 65534);
    ASSERT_NE(owner, nullptr);
    // Copied at once, since getgrnam and getgrgid return static storage that a later lookup may
    // overwrite.
    const std::string name = owner->gr_name;
    // A user ID of -1 leaves the owner as it is. An ordinary user may only give a file to a group
    // of their own, so the test is skipped where that is refused.
    if (::chown(pattern, static_cast<uid_t>(-1), owner->gr_gid) != 0) {
        ::unlink(pattern);
        GTEST_SKIP() << "cannot give the file the group " << name;
    }
    // The file has to exist until the advice is written, since its group is read from it. The
    // advice speaks of a denied permission although this user owns the file: it explains a refusal
    // and does not test for one.
    const std::string advice = PermissionAdvice(pattern);
    ::unlink(pattern);
    EXPECT_THAT(advice, HasSubstr(std::string("you may not open ") + pattern));
    EXPECT_THAT(advice, HasSubstr("Permission denied"));
    EXPECT_THAT(advice, HasSubstr("sudo adduser \"$USER\" " + name));
}

// A group the system has no name for is named by its number.
TEST(DeviceAccess, PermissionAdviceNamesAGroupWithoutANameByItsNumber) {
    // Counts up from 4242 to the first number without a group, so the test does not depend on
    // which groups the system has.
    gid_t unnamed = 4242;
    while (::getgrgid(unnamed) != nullptr) ++unnamed;
    char pattern[] = "/tmp/posbench-access-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    if (::chown(pattern, static_cast<uid_t>(-1), unnamed) != 0) {
        ::unlink(pattern);
        GTEST_SKIP() << "cannot give the file the group " << unnamed;
    }
    const std::string advice = PermissionAdvice(pattern);
    ::unlink(pattern);
    EXPECT_THAT(advice, HasSubstr("it belongs to the group " + std::to_string(unnamed)));
}

}  // namespace
}  // namespace posbench::devices
