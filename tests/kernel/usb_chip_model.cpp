// usb_chip_model CHIP FOLDER: a USB serial chip (cp210x, ch341 or pl2303) on the guest's
// dummy_hcd, so that the chip's real driver binds to it. A FunctionFS gadget: this
// program is the device, answering the control requests (chip_models.cpp) and carrying
// the bulk data to and from a pseudo-terminal, which a virtual device or a test opens
// in place of the far end of the line. In FOLDER: "requests", every control request as
// received, one a line, as it happens; "pty", the pseudo-terminal's path, once the
// gadget is bound. Runs until killed; the caller removes the gadget (RemoveGadget).
#include <fcntl.h>
#include <linux/usb/ch9.h>
#include <linux/usb/functionfs.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/kernel/chip_models.h"
#include "tests/kernel/usb_gadget.h"

namespace posbench::kernel {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, unsigned value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// One vendor-class interface: bulk in (ep1), bulk out (ep2), and the interrupt in (ep3)
// where the chip has one, at full and at high speed.
Bytes Descriptors(bool interruptIn) {
    const unsigned endpoints = interruptIn ? 3 : 2;
    auto speed = [&](Bytes& out, unsigned bulkSize, unsigned interval) {
        out.insert(out.end(), {9, USB_DT_INTERFACE, 0, 0, static_cast<std::uint8_t>(endpoints),
                               USB_CLASS_VENDOR_SPEC, 0, 0, 1});
        for (std::uint8_t address : {std::uint8_t{0x81}, std::uint8_t{0x02}}) {
            out.insert(out.end(), {7, USB_DT_ENDPOINT, address, USB_ENDPOINT_XFER_BULK});
            Put16(out, bulkSize);
            out.push_back(0);
        }
        if (interruptIn) {
            out.insert(out.end(), {7, USB_DT_ENDPOINT, 0x83, USB_ENDPOINT_XFER_INT});
            Put16(out, 16);
            out.push_back(static_cast<std::uint8_t>(interval));
        }
    };
    Bytes body;
    speed(body, 64, 1);
    speed(body, 512, 4);
    Bytes all;
    Put32(all, FUNCTIONFS_DESCRIPTORS_MAGIC_V2);
    Put32(all, static_cast<unsigned>(20 + body.size()));
    Put32(all, FUNCTIONFS_HAS_FS_DESC | FUNCTIONFS_HAS_HS_DESC | FUNCTIONFS_ALL_CTRL_RECIP);
    Put32(all, 1 + endpoints);  // fs count
    Put32(all, 1 + endpoints);  // hs count
    all.insert(all.end(), body.begin(), body.end());
    return all;
}

Bytes Strings() {
    const char text[] = "serial";
    Bytes all;
    Put32(all, FUNCTIONFS_STRINGS_MAGIC);
    Put32(all, static_cast<unsigned>(16 + 2 + sizeof text));
    Put32(all, 1);  // strings
    Put32(all, 1);  // languages
    Put16(all, 0x0409);
    all.insert(all.end(), text, text + sizeof text);
    return all;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Host to line: what the driver sends leaves on the pseudo-terminal.
void CarryOut(int endpoint, int line) {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(endpoint, buffer, sizeof buffer);
        if (n > 0)
            WriteAll(line, buffer, static_cast<std::size_t>(n));
        else
            Pause();  // unplugged: the endpoint comes back with the next bind
    }
}

// Line to host: what the far end sends goes up the bulk-in endpoint; while the host
// has the port closed it waits there, as in a chip's buffer.
void CarryIn(int endpoint, int line) {
    std::uint8_t buffer[512];
    for (;;) {
        const ssize_t n = ::read(line, buffer, sizeof buffer);
        if (n <= 0) {
            Pause();
            continue;
        }
        if (!WriteAll(endpoint, buffer, static_cast<std::size_t>(n))) Pause();
    }
}

// The modem inputs, each time the driver polls the interrupt endpoint.
void ReportStatus(int endpoint, Bytes packet) {
    for (;;) {
        if (!WriteAll(endpoint, packet.data(), packet.size())) Pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

class Recorder {
  public:
    explicit Recorder(const std::string& path) : m_file(std::fopen(path.c_str(), "a")) {}
    void Record(const ControlRequest& request) {
        if (m_file == nullptr) return;
        std::fprintf(m_file, "%s\n", FormatRequest(request).c_str());
        std::fflush(m_file);
    }

  private:
    FILE* m_file;
};

// The control endpoint: every request is answered, or taken, then recorded.
void ServeControl(int ep0, ChipModel& chip, Recorder& recorder) {
    for (;;) {
        usb_functionfs_event events[4];
        const ssize_t n = ::read(ep0, events, sizeof events);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) / sizeof events[0]; ++i) {
            if (events[i].type != FUNCTIONFS_SETUP) continue;
            const usb_ctrlrequest& setup = events[i].u.setup;
            ControlRequest request{setup.bRequestType,
                                   setup.bRequest,
                                   static_cast<std::uint16_t>(le16toh(setup.wValue)),
                                   static_cast<std::uint16_t>(le16toh(setup.wIndex)),
                                   static_cast<std::uint16_t>(le16toh(setup.wLength)),
                                   {}};
            if (!request.ToDevice()) {
                const auto answer = chip.Answer(request);
                if (answer) {
                    const std::size_t size = std::min<std::size_t>(answer->size(), request.length);
                    [[maybe_unused]] ssize_t w = ::write(ep0, answer->data(), size);
                } else {
                    [[maybe_unused]] ssize_t r = ::read(ep0, nullptr, 0);  // stall
                }
            } else {
                request.data.resize(request.length);
                const ssize_t got = ::read(ep0, request.data.data(), request.data.size());
                request.data.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
                chip.Take(request);
            }
            recorder.Record(request);
        }
    }
}

int Run(const std::string& chipName, const std::string& folder) {
    auto chip = MakeChipModel(chipName);
    if (chip == nullptr) {
        std::fprintf(stderr, "usb_chip_model: no model of %s\n", chipName.c_str());
        return 2;
    }
    const GadgetLayout gadget{chipName, chip->Ids(), "ffs." + chipName, "posbench-" + chipName};
    const std::string mountPoint = folder + "/ffs";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir(mountPoint.c_str(), 0755);
    if (!CreateGadget(gadget) ||
        ::mount(chipName.c_str(), mountPoint.c_str(), "functionfs", 0, nullptr) != 0) {
        std::perror("usb_chip_model: gadget");
        return 1;
    }
    const int ep0 = ::open((mountPoint + "/ep0").c_str(), O_RDWR);
    const Bytes descriptors = Descriptors(!chip->StatusPacket().empty());
    const Bytes strings = Strings();
    if (ep0 < 0 || !WriteAll(ep0, descriptors.data(), descriptors.size()) ||
        !WriteAll(ep0, strings.data(), strings.size())) {
        std::perror("usb_chip_model: ep0");
        return 1;
    }
    const int bulkIn = ::open((mountPoint + "/ep1").c_str(), O_RDWR);
    const int bulkOut = ::open((mountPoint + "/ep2").c_str(), O_RDWR);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (bulkIn < 0 || bulkOut < 0 || master < 0 || ::grantpt(master) != 0 ||
        ::unlockpt(master) != 0) {
        std::perror("usb_chip_model: endpoints");
        return 1;
    }
    // Held open, raw, so the line never hangs up and echoes nothing between users.
    const std::string pty = ::ptsname(master);
    const int slave = ::open(pty.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);

    Recorder recorder(folder + "/requests");
    std::thread(CarryOut, bulkOut, master).detach();
    std::thread(CarryIn, bulkIn, master).detach();
    if (!chip->StatusPacket().empty()) {
        const int interruptIn = ::open((mountPoint + "/ep3").c_str(), O_RDWR);
        std::thread(ReportStatus, interruptIn, chip->StatusPacket()).detach();
    }
    if (!BindGadget(chipName)) {
        std::perror("usb_chip_model: bind");
        return 1;
    }
    std::ofstream(folder + "/pty.tmp") << pty << '\n';
    ::rename((folder + "/pty.tmp").c_str(), (folder + "/pty").c_str());
    ServeControl(ep0, *chip, recorder);
    return 0;
}

}  // namespace
}  // namespace posbench::kernel

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: usb_chip_model cp210x|ch341|pl2303 FOLDER\n");
        return 2;
    }
    return posbench::kernel::Run(argv[1], argv[2]);
}
