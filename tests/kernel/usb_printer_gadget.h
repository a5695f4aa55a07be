#pragma once
// The guest's USB printer: a printer gadget on dummy_hcd, made by the project's own set-up
// script, whose host end the real usblp driver gives as /dev/usb/lp0 and whose device end
// is /dev/g_printer0. And the guest's parallel port (parport_pc and lp, QEMU's -parallel)
// as /dev/lp0, its far end a file of the host's output folder.
#include <stdio.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "tests/kernel/guest_ports.h"
#include "tests/support/timing.h"

namespace posbench::kernel {

inline const std::string kUsbPrinterNode = "/dev/usb/lp0";
inline const std::string kGadgetEndNode = "/dev/g_printer0";
inline const std::string kParallelNode = "/dev/lp0";
// What the parallel port's far end received.
inline const std::string kParallelFarEnd = kOutDir + "/parallel-port.bin";
// The ID the gadget gives; the host must read it as it is.
inline const std::string kGadgetId = "MFG:Bench Printers;MDL:BP-80 Receipt;CMD:ESC/POS;";

struct ScriptResult {
    int code = -1;
    std::string output;
};

// scripts/usb-printer-gadget.sh ARGS, its exit code and what it printed (both streams).
inline ScriptResult GadgetScript(const std::string& args) {
    ScriptResult result;
    const std::string command =
        "bash " POSBENCH_SOURCE_DIR "/scripts/usb-printer-gadget.sh " + args + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) result.output += buffer;
    const int status = ::pclose(out);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool NodePresent(const std::string& node) {
    struct stat info {};
    return ::stat(node.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Waits until node is there (or gone); enumeration takes about half a second.
inline bool WaitForNode(const std::string& node, bool present) {
    return posbench::testing::WaitFor([&] { return NodePresent(node) == present; },
                                      std::chrono::seconds(10), std::chrono::milliseconds(10));
}

// The name the tools offer for node, once they offer one.
inline std::string WaitForNameOf(const std::string& node) {
    std::string name;
    posbench::testing::WaitFor([&] { return !(name = ComNameOf(node)).empty(); },
                               std::chrono::seconds(10), std::chrono::milliseconds(10));
    return name;
}

}  // namespace posbench::kernel
