#pragma once
// Whether the default sound device can lead anywhere, asked before the sound library is
// loaded: loading it and reading its configuration costs a tool half a megabyte at its
// first sound, only to hear "no device" on a machine with no sound card, no sound server
// and no sound configuration of its own (a build server, a virtual display).
#include <functional>
#include <string>

namespace posbench::sound {

struct SoundPresenceProbe {
    std::function<bool(const std::string& path)> exists;
    std::function<std::string(const char* name)> env;  // "" when not set
};

// True when any of these is there: the kernel's sound devices (/dev/snd), a sound server
// (PULSE_SERVER, the PulseAudio or PipeWire socket in XDG_RUNTIME_DIR, a system-wide
// PulseAudio in /run/pulse), the default device routed to a server by the PulseAudio or
// PipeWire plugin's 99-*-default.conf in /etc/alsa/conf.d, or an ALSA configuration of the
// machine's or the user's own (ALSA_CONFIG_PATH, /etc/asound.conf, ~/.asoundrc, the user's
// alsa/asoundrc), which may send the default device anywhere.
bool DefaultSoundMayPlay(const SoundPresenceProbe& probe);

// The probe of this machine and this process's environment.
SoundPresenceProbe SystemSoundProbe();

}  // namespace posbench::sound
