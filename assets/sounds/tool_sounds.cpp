#include "assets/sounds/tool_sounds.h"

namespace posbench::assets {
namespace {

using sound::Tone;

// Pitches in Hz.
constexpr double F4 = 349.23, A4 = 440.00, C5 = 523.25, E5 = 659.25, G5 = 783.99, B5 = 987.77,
                 C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, C7 = 2093.00;

// A bell-like note that rings until `end`.
Tone Bell(double start, double end, double frequency, double level, double decay) {
    return Tone{.start = start,
                .length = end - start,
                .frequency = frequency,
                .level = level,
                .decay = decay,
                .overtone = 0.3};
}

}  // namespace

const std::vector<ToolSound>& ToolSounds() {
    static const std::vector<ToolSound> sounds = {
        // Welcome: a rising major arpeggio that rings out.
        {"welcom98.wav",
         0.9,
         {Bell(0.00, 0.9, C5, 0.28, 4), Bell(0.12, 0.9, E5, 0.26, 4), Bell(0.24, 0.9, G5, 0.24, 4),
          Bell(0.36, 0.9, C6, 0.24, 5)}},
        // Start: two quick notes a fifth apart, upwards.
        {"startsnd.wav", 0.35, {Bell(0.00, 0.14, G5, 0.40, 10), Bell(0.10, 0.35, D6, 0.40, 10)}},
        // Error: two low, warmer notes falling.
        {"nocomm.wav",
         0.6,
         {Tone{.start = 0.00,
               .length = 0.26,
               .frequency = A4,
               .level = 0.45,
               .decay = 3,
               .overtone = 0.5},
          Tone{.start = 0.25,
               .length = 0.35,
               .frequency = F4,
               .level = 0.45,
               .decay = 4,
               .overtone = 0.5}}},
        // Notification: a high ding-dong.
        {"message.wav", 0.45, {Bell(0.00, 0.45, E6, 0.32, 7), Bell(0.15, 0.45, B5, 0.32, 7)}},
        // Printing: three short ticks with a little grain.
        {"ps.wav",
         0.4,
         {Tone{.start = 0.00,
               .length = 0.08,
               .frequency = 1000,
               .level = 0.35,
               .decay = 20,
               .noise = 0.15},
          Tone{.start = 0.12,
               .length = 0.08,
               .frequency = 1000,
               .level = 0.35,
               .decay = 20,
               .noise = 0.15},
          Tone{.start = 0.24,
               .length = 0.08,
               .frequency = 1000,
               .level = 0.35,
               .decay = 20,
               .noise = 0.15}}},
        // Drawer: a low thump, the click of the latch and a faint ring of metal.
        {"DrawerClose.wav",
         0.35,
         {Tone{.start = 0.00,
               .length = 0.25,
               .frequency = 110,
               .glideTo = 70,
               .level = 0.6,
               .decay = 12},
          Tone{.start = 0.00,
               .length = 0.03,
               .frequency = 3000,
               .level = 0.3,
               .decay = 60,
               .noise = 1},
          Bell(0.02, 0.35, C7, 0.12, 14)}},
    };
    return sounds;
}

}  // namespace posbench::assets
