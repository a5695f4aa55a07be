/*
 * Answers the command line on Windows, where the common commands are the only ones that can
 * succeed. Whatever RunCommonCommand leaves gets one line saying why it was refused, then the
 * usage, and exit code 2.
 */
#include "tools/posbench-devices/devices_command_win32.h"

#include <ostream>
#include <string>

#include "tools/posbench-devices/common_commands.h"

namespace posbench::devices {

namespace {

const char* const kWindowsNames =
    "NAME is a port the system names (COM3, LPT1), tcp://HOST:PORT for a printer on\n"
    "the network that takes its bytes raw, or rfc2217://HOST:PORT for a serial port\n"
    "behind a device server: printer:tcp://192.0.2.10:9100, scale:rfc2217://192.0.2.20:4001.\n";

}  // namespace

const char* const kWindowsUsage =
    "usage: posbench-devices check [options] KIND:NAME ...   (check --help)\n"
    "list, add, remove and which are not offered on Windows: they manage the device\n"
    "names of the Linux build, and Windows names its own ports.\n";

namespace {

// Keeps the commands of the Linux build apart from mistyped ones, so their users read that the
// command is not offered here and not that it is unknown.
bool IsLinuxNamespaceCommand(const std::string& command) {
    return command == "list" || command == "add" || command == "remove" || command == "which";
}

}  // namespace

int RunWindowsDevicesCommand(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err) {
    // The text on names is a string of its own because RunCommonCommand also takes it separately,
    // beside the full usage.
    const std::string usage = std::string(kWindowsUsage) + kWindowsNames;
    if (const auto code = RunCommonCommand(args, usage, kWindowsNames, out, err)) return *code;
    const std::string command = args.empty() ? "" : args[0];
    if (IsLinuxNamespaceCommand(command)) {
        err << "posbench-devices: " << command
            << " is not offered on Windows: the system names its own ports\n";
    } else if (command.empty()) {
        err << "posbench-devices: no command given\n";
    } else {
        err << "posbench-devices: unknown command " << command << "\n";
    }
    err << kWindowsUsage << kWindowsNames;
    return 2;
}

}  // namespace posbench::devices
