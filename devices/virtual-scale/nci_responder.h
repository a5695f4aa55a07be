#pragma once
// The virtual scale's protocol: collects request bytes into commands ended by CR and
// gives the answer to each. Knows nothing of timing or devices.
#include <cstdint>
#include <string>
#include <vector>

#include "devices/virtual-scale/scale_settings.h"

namespace posbench::vscale {

struct NciExchange {
    std::string request;  // the command with its CR
    std::string reply;    // empty when the scale stays silent
};

class NciResponder {
  public:
    explicit NciResponder(ScaleSettings settings);

    // Takes received bytes; gives one exchange for each command they complete.
    std::vector<NciExchange> Feed(const std::string& bytes);

    // The answer to one command (without its CR): "W" the weight, "H" the weight with one
    // more decimal (ten times the resolution), "S" the status, "Z" zeroes the weight and
    // gives the status, anything else LF "?" CR ETX.
    std::string Answer(const std::string& command);

    const std::string& Weight() const { return m_settings.weight; }

  private:
    std::string WeightReply(const std::string& weight) const;
    std::string StatusReply() const;
    std::string Extra() const;
    std::string Garbage(std::size_t length);

    ScaleSettings m_settings;
    std::string m_pending;
    std::uint32_t m_noise = 0x2545F491u;
};

}  // namespace posbench::vscale
