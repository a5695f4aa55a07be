#pragma once
// The command line of the virtual scale: virtual-scale NAME [options].
#include <string>
#include <vector>

#include "devices/virtual-scale/scale_settings.h"

struct ScaleOptions {
    std::string name;
    ScaleSettings settings;
};

extern const char* const kScaleUsage;

// False with a reason for a line that cannot be used.
bool ParseScaleOptions(const std::vector<std::string>& args, ScaleOptions& options,
                       std::string& error);
