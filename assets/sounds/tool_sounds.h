#pragma once
// The printer tool's six sounds, each described by its tones.
#include <string>
#include <vector>

#include "platform/sound/tone_synth.h"

namespace posbench::assets {

struct ToolSound {
    std::string fileName;
    double seconds = 0;
    std::vector<sound::Tone> tones;
};

const std::vector<ToolSound>& ToolSounds();

}  // namespace posbench::assets
