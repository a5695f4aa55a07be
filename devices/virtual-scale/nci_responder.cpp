#include "devices/virtual-scale/nci_responder.h"

#include <utility>

namespace posbench::vscale {

namespace {

constexpr char kLf = '\n', kCr = '\r', kEtx = '\x03';
// A command that never ends is not kept without bound.
constexpr std::size_t kLongestPending = 256;

}  // namespace

NciResponder::NciResponder(ScaleSettings settings) : m_settings(std::move(settings)) {}

std::vector<NciExchange> NciResponder::Feed(const std::string& bytes) {
    std::vector<NciExchange> exchanges;
    for (char c : bytes) {
        m_pending += c;
        if (c != kCr) {
            if (m_pending.size() > kLongestPending) m_pending.erase(0, 1);
            continue;
        }
        NciExchange exchange;
        exchange.request = std::move(m_pending);
        m_pending.clear();
        std::string answer = Answer(exchange.request.substr(0, exchange.request.size() - 1));
        if (!m_settings.silent) {
            exchange.reply = m_settings.garbage ? Garbage(answer.size()) : std::move(answer);
            exchange.reply += Extra();
        }
        exchanges.push_back(std::move(exchange));
    }
    return exchanges;
}

std::string NciResponder::Answer(const std::string& command) {
    if (command == "W") return WeightReply(m_settings.weight);
    if (command == "H") {
        const bool hasPoint = m_settings.weight.find('.') != std::string::npos;
        return WeightReply(m_settings.weight + (hasPoint ? "0" : ".0"));
    }
    if (command == "S") return StatusReply();
    if (command == "Z") {
        for (char& c : m_settings.weight)
            if (c >= '0' && c <= '9') c = '0';
        return StatusReply();
    }
    return std::string{kLf, '?', kCr, kEtx};
}

std::string NciResponder::WeightReply(const std::string& weight) const {
    return kLf + weight + m_settings.unit + kCr + kLf + m_settings.status + kCr + kEtx;
}

// The status and zero replies carry the status bytes alone: LF, status, CR, ETX.
std::string NciResponder::StatusReply() const {
    return kLf + m_settings.status + kCr + kEtx;
}

// Letters A to Z, over and over, so a test can tell them from reply bytes.
std::string NciResponder::Extra() const {
    std::string extra;
    for (int i = 0; i < m_settings.extra; ++i) extra += static_cast<char>('A' + i % 26);
    return extra;
}

// Noise from a fixed xorshift sequence, so a run can be repeated.
std::string NciResponder::Garbage(std::size_t length) {
    std::string noise;
    for (std::size_t i = 0; i < length; ++i) {
        m_noise ^= m_noise << 13;
        m_noise ^= m_noise >> 17;
        m_noise ^= m_noise << 5;
        noise += static_cast<char>(m_noise & 0xFF);
    }
    return noise;
}

}  // namespace posbench::vscale
