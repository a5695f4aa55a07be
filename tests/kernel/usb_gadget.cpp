/*
 * Builds, plugs in, pulls out and dismantles USB gadgets by making folders, values and links in
 * configfs. CreateGadget must come before BindGadget, which writes a controller's name into the
 * gadget's UDC file. No state is kept here: the kernel's tree holds it, and the gadget's name
 * finds it again.
 */
#include "tests/kernel/usb_gadget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace posbench::kernel {
namespace {

const std::string kGadgets = "/sys/kernel/config/usb_gadget/";

// Pads to four digits, so 0x403 becomes "0x0403".
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

// configfs takes a value in one write; a refused one fails the write, seen at close.
bool WriteValue(const std::string& path, const std::string& value) {
    std::ofstream file(path);
    file << value << '\n';
    file.close();
    return !file.fail();
}

bool MakeFolder(const std::string& path) {
    // A folder that already exists counts as made, so a repeated call can go on over an earlier
    // layout.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string FirstController() {
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // result is an empty name.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/udc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("dummy_udc", 0) == 0) return name;
    }
    return "";
}

}  // namespace

bool CreateGadget(const GadgetLayout& gadget) {
    const std::string root = kGadgets + gadget.name;
    const std::string strings = root + "/strings/0x409";
    const std::string config = root + "/configs/c.1";
    // The chain stops at the first refused step and leaves what was made so far. Each folder must
    // precede its values, because configfs creates those files along with the folder, and the
    // function must exist before the link to it.
    return MakeFolder(root) && WriteValue(root + "/idVendor", Hex(gadget.ids.vendor)) &&
           WriteValue(root + "/idProduct", Hex(gadget.ids.product)) &&
           WriteValue(root + "/bcdDevice", Hex(gadget.ids.bcdDevice)) &&
           WriteValue(root + "/bcdUSB", "0x0200") && MakeFolder(strings) &&
           WriteValue(strings + "/serialnumber", gadget.serial) &&
           WriteValue(strings + "/manufacturer", "posbench") &&
           WriteValue(strings + "/product", gadget.name) && MakeFolder(config) &&
           WriteValue(config + "/MaxPower", "100") &&
           MakeFolder(root + "/functions/" + gadget.function) &&
           (::symlink((root + "/functions/" + gadget.function).c_str(),
                      (config + "/" + gadget.function).c_str()) == 0 ||
            errno == EEXIST);
}

bool BindGadget(const std::string& name) {
    const std::string controller = FirstController();
    return !controller.empty() && WriteValue(kGadgets + name + "/UDC", controller);
}

bool UnbindGadget(const std::string& name) {
    return WriteValue(kGadgets + name + "/UDC", "");
}

void RemoveGadget(const GadgetLayout& gadget) {
    const std::string root = kGadgets + gadget.name;
    if (!std::filesystem::exists(root)) return;
    // The result is ignored because the gadget may not be bound. The order below matters: configfs
    // will not remove a function that is still linked or a folder that still has such children, so
    // the link goes first and the root last.
    UnbindGadget(gadget.name);
    ::unlink((root + "/configs/c.1/" + gadget.function).c_str());
    ::rmdir((root + "/configs/c.1").c_str());
    ::rmdir((root + "/functions/" + gadget.function).c_str());
    ::rmdir((root + "/strings/0x409").c_str());
    ::rmdir(root.c_str());
}

}  // namespace posbench::kernel
