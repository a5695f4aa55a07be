#pragma once
// The guest's port list as the tools and posbench-devices see it.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "serial/enum_com_ports.h"

namespace posbench::kernel {

inline std::vector<unsigned> EnumeratedPorts() {
    CUIntArray ports;
    EnumComPorts(ports);
    std::vector<unsigned> numbers;
    for (long i = 0; i < ports.GetSize(); ++i) numbers.push_back(ports[i]);
    return numbers;
}

inline bool Listed(unsigned number) {
    const std::vector<unsigned> ports = EnumeratedPorts();
    return std::find(ports.begin(), ports.end(), number) != ports.end();
}

// What `posbench-devices ARGS` prints on its standard output.
inline std::string DevicesTool(const std::string& args) {
    std::string text;
    FILE* out = ::popen((POSBENCH_DEVICES_TOOL " " + args).c_str(), "r");
    if (out == nullptr) return text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    ::pclose(out);
    return text;
}

// What `posbench-devices list` prints.
inline std::string DevicesList() {
    return DevicesTool("list");
}

// Whether the list has a row "NAME  TARGET  automatic  yes".
inline bool ListsPresent(const std::string& list, const std::string& name,
                         const std::string& target) {
    std::size_t at = 0;
    while ((at = list.find(name + " ", at)) != std::string::npos) {
        const std::size_t end = list.find('\n', at);
        const std::string row = list.substr(at, end - at);
        if ((at == 0 || list[at - 1] == '\n') &&
            row.find(" " + target + " ") != std::string::npos &&
            row.find("yes") != std::string::npos)
            return true;
        at = end;
    }
    return false;
}

}  // namespace posbench::kernel
