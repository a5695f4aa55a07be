#include "devices/line/uart_framing.h"

#include <bit>
#include <numeric>

namespace posbench::line {
namespace {

// The parity bit that goes with a frame's data bits.
int ParityBit(Parity parity, unsigned value) {
    const int ones = std::popcount(value) & 1;
    switch (parity) {
        case Parity::Odd:
            return ones ^ 1;
        case Parity::Even:
            return ones;
        case Parity::Mark:
            return 1;
        case Parity::Space:
            return 0;
        case Parity::None:
            break;
    }
    return 0;
}

// Time runs in ticks of 1 / (2 * sender rate * receiver rate) seconds (reduced by their
// common divisor), so that half a bit of either side is a whole number of ticks.
class Waveform {
  public:
    Waveform(const std::uint8_t* data, std::size_t size, const LineSettings& sender,
             std::uint64_t halfBitTicks)
        : m_data(data),
          m_size(size),
          m_sender(sender),
          m_halfBit(halfBitTicks),
          m_frameTicks(static_cast<std::uint64_t>(FrameHalfBits(sender)) * halfBitTicks) {}

    std::uint64_t HalfBitTicks() const { return m_halfBit; }
    std::uint64_t EndTicks() const { return m_size * m_frameTicks; }

    // The line level at tick t: 1 high, 0 low; high before the first and after the last frame.
    int Level(std::uint64_t t) const {
        const std::uint64_t frame = t / m_frameTicks;
        if (frame >= m_size) return 1;
        const std::uint64_t bit = (t % m_frameTicks) / m_halfBit / 2;
        const unsigned mask = (1u << m_sender.dataBits) - 1;
        const unsigned value = m_data[frame] & mask;
        if (bit == 0) return 0;
        if (bit <= static_cast<std::uint64_t>(m_sender.dataBits)) return (value >> (bit - 1)) & 1;
        if (bit == static_cast<std::uint64_t>(m_sender.dataBits) + 1 &&
            m_sender.parity != Parity::None)
            return ParityBit(m_sender.parity, value);
        return 1;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    LineSettings m_sender;
    std::uint64_t m_halfBit;
    std::uint64_t m_frameTicks;
};

// The first falling edge at or after from: the level changes only on the sender's half
// bits, so only those are looked at. Past the end of the burst there is none.
bool NextFallingEdge(const Waveform& wave, std::uint64_t from, std::uint64_t& edge) {
    const std::uint64_t step = wave.HalfBitTicks();
    for (std::uint64_t t = (from + step - 1) / step * step; t < wave.EndTicks(); t += step) {
        const int before = t == 0 ? 1 : wave.Level(t - 1);
        if (before == 1 && wave.Level(t) == 0) {
            edge = t;
            return true;
        }
    }
    return false;
}

}  // namespace

Reception ReceiveBurst(const std::uint8_t* data, std::size_t size, const LineSettings& sender,
                       const LineSettings& receiver) {
    Reception reception;
    const std::uint64_t common = std::gcd(sender.baud, receiver.baud);
    const std::uint64_t senderRate = sender.baud / common, receiverRate = receiver.baud / common;
    // A sender bit is 2 * receiverRate ticks, a receiver bit 2 * senderRate ticks.
    const Waveform wave(data, size, sender, receiverRate);
    const std::uint64_t half = senderRate;  // half a receiver bit
    const double nsPerTick = 1e9 * static_cast<double>(common) /
                             (2.0 * static_cast<double>(sender.baud) * receiver.baud);
    const int parityBits = receiver.parity == Parity::None ? 0 : 1;

    std::uint64_t from = 0;
    std::uint64_t start = 0;
    while (NextFallingEdge(wave, from, start)) {
        // Middle of receiver bit n of this frame (0 is the start bit).
        auto sample = [&](int n) { return wave.Level(start + (2 * n + 1) * half); };
        if (sample(0) != 0) {  // a glitch, not a start bit
            from = start + 1;
            continue;
        }
        unsigned value = 0;
        for (int i = 0; i < receiver.dataBits; ++i)
            value |= static_cast<unsigned>(sample(1 + i)) << i;
        const int stopAt = 1 + receiver.dataBits + parityBits;
        from = start + (2 * stopAt + 1) * half;
        if (sample(stopAt) != 1) {
            ++reception.framingErrors;
            continue;
        }
        if (parityBits != 0 && sample(1 + receiver.dataBits) != ParityBit(receiver.parity, value)) {
            ++reception.parityErrors;
            continue;
        }
        const std::uint64_t end = start + 2 * (stopAt + 1) * half;
        reception.bytes.push_back(
            {static_cast<std::uint8_t>(value),
             static_cast<std::uint64_t>(static_cast<double>(end) * nsPerTick + 0.5)});
    }
    return reception;
}

}  // namespace posbench::line
