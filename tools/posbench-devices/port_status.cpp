/*
 * Puts a port's three flags into words: Words starts with online or offline, so it is never empty,
 * while Conditions is empty when no flag is set.
 */
#include "tools/posbench-devices/port_status.h"

namespace posbench::devices {

std::vector<std::string> PortStatus::Conditions() const {
    std::vector<std::string> words;
    if (offline) words.push_back("offline");
    if (paperOut) words.push_back("paper out");
    if (error) words.push_back("error");
    return words;
}

std::string PortStatus::Words() const {
    std::string words = offline ? "offline" : "online";
    if (paperOut) words += ", paper out";
    if (error) words += ", error";
    return words;
}

}  // namespace posbench::devices
