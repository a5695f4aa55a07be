#pragma once
// What a UART receives from a burst of frames that another UART sent back to back, when
// the two may be set differently. The sender's waveform is built bit by bit (start bit
// low, data bits from the lowest, parity, stop bits high, the line idle high after the
// burst); the receiver waits for a falling edge, checks the start bit in its middle,
// samples each of its own bits in the middle, and checks parity and the first stop bit.
// A byte with a parity or framing error is dropped, as the devices here do. Equal
// settings give the bytes back unchanged; 7E1 read as 8N1 turns the parity bit into bit 7;
// another rate gives framing errors and noise, the same for the same input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/comm/line_settings.h"

namespace posbench::line {

struct ReceivedByte {
    std::uint8_t value;
    // Time from the start of the burst to the end of the receiver's frame for this byte,
    // i.e. when the receiver has the whole byte.
    std::uint64_t atNs;
};

struct Reception {
    std::vector<ReceivedByte> bytes;
    int parityErrors = 0;
    int framingErrors = 0;
};

Reception ReceiveBurst(const std::uint8_t* data, std::size_t size, const LineSettings& sender,
                       const LineSettings& receiver);

}  // namespace posbench::line
