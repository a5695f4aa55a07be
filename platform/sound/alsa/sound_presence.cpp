#include "platform/sound/alsa/sound_presence.h"

#include <sys/stat.h>

#include <cstdlib>

namespace posbench::sound {

bool DefaultSoundMayPlay(const SoundPresenceProbe& probe) {
    if (!probe.env("ALSA_CONFIG_PATH").empty() || !probe.env("PULSE_SERVER").empty()) return true;
    if (probe.exists("/dev/snd") || probe.exists("/etc/asound.conf")) return true;
    // A sound server for the whole machine, or the machine's default device routed to one
    // by the file its ALSA plugin package installs (only when it is made the default).
    for (const char* routed : {"/run/pulse/native", "/etc/alsa/conf.d/99-pulseaudio-default.conf",
                               "/etc/alsa/conf.d/99-pipewire-default.conf"})
        if (probe.exists(routed)) return true;
    const std::string home = probe.env("HOME");
    std::string config = probe.env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!home.empty() && probe.exists(home + "/.asoundrc")) return true;
    if (!config.empty() && probe.exists(config + "/alsa/asoundrc")) return true;
    const std::string runtime = probe.env("XDG_RUNTIME_DIR");
    return !runtime.empty() &&
           (probe.exists(runtime + "/pulse/native") || probe.exists(runtime + "/pipewire-0"));
}

SoundPresenceProbe SystemSoundProbe() {
    return {[](const std::string& path) {
                struct stat status {};
                return ::stat(path.c_str(), &status) == 0;
            },
            [](const char* name) {
                const char* value = std::getenv(name);
                return std::string(value != nullptr ? value : "");
            }};
}

}  // namespace posbench::sound
