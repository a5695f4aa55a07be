// Whether the default sound device can lead anywhere, from what a machine has: the
// sound library is loaded only then.
#include "platform/sound/alsa/sound_presence.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace posbench::sound {
namespace {

// One imagined machine and the expected answer. The two containers are the whole world the probe
// sees: a path missing from paths does not exist, and a name missing from env is unset. The rule
// text is printed when the row fails.
struct Machine {
    const char* rule;
    std::set<std::string> paths;
    std::map<std::string, std::string> env;
    bool mayPlay;
};

TEST(DefaultSoundMayPlay, OnlyWhereADeviceAServerOrAConfigurationIsThere) {
    const std::map<std::string, std::string> user = {{"HOME", "/home/ana"},
                                                     {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    // map::insert leaves existing keys alone, so a value passed in wins over the same name in
    // user. Passing PULSE_SERVER alone gives three variables: it, HOME and XDG_RUNTIME_DIR.
    auto with = [&](std::map<std::string, std::string> more) {
        more.insert(user.begin(), user.end());
        return more;
    };
    // Paths match as whole strings, so the .conf.example row does not count as the .conf file. The
    // last row names no XDG_RUNTIME_DIR: joining its empty value with "/pulse/native" would hit
    // the listed path, and the expected false rules that out.
    const Machine machines[] = {
        {"nothing: a build server or a virtual display", {}, user, false},
        {"nothing, and no environment at all", {}, {}, false},
        {"the kernel's sound devices", {"/dev/snd"}, user, true},
        {"a PulseAudio server of the user", {"/run/user/1000/pulse/native"}, user, true},
        {"a PipeWire server of the user", {"/run/user/1000/pipewire-0"}, user, true},
        {"a sound server elsewhere", {}, with({{"PULSE_SERVER", "tcp:10.0.0.2"}}), true},
        {"the machine's ALSA configuration", {"/etc/asound.conf"}, user, true},
        {"the user's ALSA configuration", {"/home/ana/.asoundrc"}, user, true},
        {"the user's ALSA configuration in the config folder",
         {"/home/ana/.config/alsa/asoundrc"},
         user,
         true},
        {"the config folder XDG_CONFIG_HOME names",
         {"/cfg/alsa/asoundrc"},
         with({{"XDG_CONFIG_HOME", "/cfg"}}),
         true},
        {"a configuration file of the library's own choosing",
         {},
         with({{"ALSA_CONFIG_PATH", "/opt/alsa.conf"}}),
         true},
        {"a PulseAudio server of the whole machine", {"/run/pulse/native"}, user, true},
        {"the default device routed to PulseAudio",
         {"/etc/alsa/conf.d/99-pulseaudio-default.conf"},
         user,
         true},
        {"the default device routed to PipeWire",
         {"/etc/alsa/conf.d/99-pipewire-default.conf"},
         user,
         true},
        {"the plugins' other files route nothing by default",
         {"/etc/alsa/conf.d/50-pulseaudio.conf",
          "/etc/alsa/conf.d/99-pulseaudio-default.conf.example"},
         user,
         false},
        {"a socket without the runtime folder named is not looked for",
         {"/pulse/native", "/pipewire-0"},
         {{"HOME", "/home/ana"}},
         false},
    };
    for (const Machine& machine : machines) {
        // Both lookups hold the current row by reference, so the probe must not outlive this turn
        // of the loop.
        const SoundPresenceProbe probe{
            [&](const std::string& path) { return machine.paths.count(path) > 0; },
            [&](const char* name) {
                // An unset variable reads as an empty string, so the code under test cannot tell
                // unset from empty.
                const auto it = machine.env.find(name);
                return it == machine.env.end() ? std::string() : it->second;
            }};
        EXPECT_EQ(DefaultSoundMayPlay(probe), machine.mayPlay) << machine.rule;
    }
}

}  // namespace
}  // namespace posbench::sound
