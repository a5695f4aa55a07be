/*
 * Checks the values and names that the devices' command lines share, each check returning false
 * with a reason for the user. TakeDeviceName collects the name while words are still being read,
 * and CheckDeviceName judges it against --attach, so it must run after the whole line is parsed.
 */
#include "devices/line/command_options.h"

#include "platform/comm/device_namespace.h"

namespace posbench::line {

bool TakeCount(const std::string& option, const std::string& value, long& count,
               std::string& error) {
    if (ParseOptionCount(value, count)) return true;
    error = option + " takes a whole number from 0 to 100000000, not " + value;
    return false;
}

bool TakeCount(const std::string& option, const std::string& value, int& count,
               std::string& error) {
    long wide = 0;
    if (!TakeCount(option, value, wide, error)) return false;
    // The stated limit of 100000000 fits a 32-bit int, so narrowing keeps the value. A refused
    // value leaves count untouched.
    count = static_cast<int>(wide);
    return true;
}

bool TakeDeviceName(const std::string& arg, std::string& name, std::string& error) {
    if (!arg.empty() && arg[0] == '-') {
        error = "unknown option " + arg;
        return false;
    }
    if (!name.empty()) {
        error = "more than one name: " + arg;
        return false;
    }
    name = arg;
    return true;
}

bool CheckDeviceName(const std::string& name, const NetworkLineOptions& network,
                     std::string& error) {
    const bool attached = !network.attach.empty();
    if (name.empty() && !attached) {
        error = "no device name";
        return false;
    }
    if (!name.empty() && attached) {
        error = "--attach takes no NAME: the tool opens the other end of the line";
        return false;
    }
    // Exactly one of name and --attach is present by now, so only an unattached device's name is
    // left to check.
    if (!attached && !posbench::comm::IsValidEntryName(name)) {
        error = "'" + name +
                "' cannot name a device: a name is not empty, does not start with '.' and "
                "holds no '/', '\\', '..' or NUL";
        return false;
    }
    return true;
}

}  // namespace posbench::line
