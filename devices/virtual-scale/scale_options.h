#pragma once
// The command line of the virtual scale: virtual-scale NAME [options].
#include <string>
#include <vector>

#include "devices/line/network_line_options.h"
#include "devices/virtual-scale/scale_settings.h"

namespace posbench::vscale {

// The scale's own line, as --line writes it.
inline constexpr char kScaleOwnLine[] = "9600,7,E,1";

// How the scale sits on its line: a pseudo-terminal (the default), or a network serial
// port with its own line settings and, if asked, a DTR it waits for.
struct ScaleLine {
    posbench::line::NetworkLineOptions network = posbench::line::NetworkLineDefaults(kScaleOwnLine);
    bool needDtr = false;  // ignores requests while the tool's DTR is low
};

struct ScaleOptions {
    std::string name;
    ScaleSettings settings;
    ScaleLine line;
};

extern const std::string kScaleUsage;

// False with a reason for a line that cannot be used.
bool ParseScaleOptions(const std::vector<std::string>& args, ScaleOptions& options,
                       std::string& error);

}  // namespace posbench::vscale
