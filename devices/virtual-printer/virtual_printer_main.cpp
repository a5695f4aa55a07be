// virtual-printer NAME [options]
// A receipt printer on a pseudo-terminal, registered as NAME in the device namespace:
// logs every ESC/POS command it reads and saves each cut receipt as PNG and text, with
// DIR/tickets.html showing them all. --model picks the paper and fonts, --cutter-gap-mm
// the distance from the head up to the cutter.
// --offline never reads, as a printer that is switched off: the writer's buffer fills.
// --offline-after N reads N bytes, then stops, as a printer switched off in mid-job.
// --busy-after N stops reading for --busy-ms after each N bytes. --paper, --cover and
// --error set what its status answers (DLE EOT) report; it still reads and answers. With
// --rfc2217 it serves a network serial port instead, on its own line (115200 8N1
// RTS/CTS), and drops CTS while it does not read. With --tcp it is a network receipt
// printer taking its bytes raw on a TCP port, one connection at a time; a connection
// that closes ends the ticket. With --attach TTY it serves on a terminal that exists, on
// the same line, registers no name, drops its RTS (the tool's CTS) while it does not
// read, and ends when that terminal hangs up. --attach /dev/g_printerN serves the device
// end of a USB printer gadget instead: it prints what arrives there, answers there, keeps
// the printer class's status in step with its condition, and ends when the gadget goes.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "devices/line/device_line.h"
#include "devices/line/device_name.h"
#include "devices/virtual-printer/out_folder.h"
#include "devices/virtual-printer/printer_loop.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/printer_options.h"
#include "devices/virtual-printer/printer_readiness.h"
#include "devices/virtual-printer/printer_session.h"
#include "devices/virtual-printer/printer_state.h"

namespace {

using posbench::vprinter::LogLine;

posbench::line::DeviceLineRequest LineRequest(const posbench::vprinter::PrinterOptions& options) {
    posbench::line::DeviceLineRequest request;
    request.network = options.network;
    request.rawTcp = options.tcp;
    request.rawTcpPort = options.tcpPort;
    request.deviceNoun = "printer";
    // A printer that takes nothing holds its handshake line low, as one switched off.
    request.readingAtStart = !options.offline && options.offlineAfter != 0;
    request.log = [](const std::string& text) { LogLine("line: " + text); };
    request.printerGadget = true;
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    using posbench::vprinter::PrinterOptions;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << posbench::vprinter::kPrinterUsage;
        return 0;
    }
    PrinterOptions options;
    std::string error;
    if (!posbench::vprinter::ParsePrinterOptions(args, options, error)) {
        std::cerr << "virtual-printer: " << error << "\n" << posbench::vprinter::kPrinterUsage;
        return 2;
    }
    const std::string& name = options.name;
    // The options have checked the model by its name.
    std::optional<posbench::vprinter::PrinterModel> model =
        posbench::vprinter::FindPrinterModel(options.model);
    if (options.cutterGapMm >= 0) model->cutterGapMm = options.cutterGapMm;
    if (const std::string problem = posbench::vprinter::PrepareOutFolder(options.outDir);
        !problem.empty()) {
        std::cerr << "virtual-printer: --out " << options.outDir << ": " << problem << "\n";
        return 2;
    }

    // Signals arrive through a descriptor, so the loop can clean up before it exits.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signals < 0) {
        std::fprintf(stderr, "virtual-printer: %s\n", strerror(errno));
        return 1;
    }
    // A status answer to a tool that has just closed its connection must not end us.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<posbench::line::DeviceLine> line =
        posbench::line::OpenDeviceLine(LineRequest(options), &error);
    if (!line) {
        std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
        return 1;
    }
    posbench::vprinter::PrinterReadiness readiness(options.offline, options.busyAfter,
                                                   options.busyMs, options.offlineAfter);
    line->SetPrinterStatus(PrinterClassStatus(options.state, readiness.Offline()));
    const std::string target = line->Target();
    const std::string offline = options.offline ? ", offline" : "";
    posbench::line::DeviceName entry;
    if (!line->Named()) {
        std::cout << "printer on " << target << ": " << line->LineNote() << offline << std::endl;
    } else if (const auto made = entry.Make(name, target, &error);
               made != posbench::line::DeviceName::Made::kMade) {
        std::fprintf(stderr, "virtual-printer: %s\n", error.c_str());
        return made == posbench::line::DeviceName::Made::kTaken ? 2 : 1;
    } else {
        std::cout << posbench::line::NamedLine(name, target, offline) << std::endl;
        if (!line->LineNote().empty()) LogLine(name + " " + line->LineNote());
    }

    posbench::vprinter::PrinterSession session(options.outDir, &std::cout, *model);
    session.SetState(options.state);
    // Status bytes go back to the tool on the same line; when the tool reads none and the
    // line is full, they are dropped rather than stop the printer.
    session.SetReply([&line](const uint8_t* data, size_t size) {
        pollfd room = {line->Fd(), POLLOUT, 0};
        if (poll(&room, 1, 0) != 1 || write(line->Fd(), data, size) < 0)
            LogLine("status reply dropped: the line takes no more");
    });
    const posbench::vprinter::LoopEnd end =
        posbench::vprinter::ServeLine(*line, session, readiness, options, signals);
    if (end == posbench::vprinter::LoopEnd::kLineGone) {
        std::fprintf(stderr, "virtual-printer: %s\n", line->GoneMessage().c_str());
        return 1;
    }
    session.Finish();
    const bool removed = entry.Remove();
    line->Close();
    if (line->Named()) std::cout << posbench::line::EndOfNameLine(name, removed) << std::endl;
    return 0;
}
