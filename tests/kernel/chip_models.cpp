/*
 * Answers USB control requests from a few stored bytes instead of emulating whole chips.
 * MakeChipModel picks one of three subclasses by name; Take stores the line settings the host
 * writes, and Answer hands them back in the same byte layout. A read that no branch recognises
 * gets zeros, so none of these models stalls a request. Ch341 stores nothing between requests and
 * answers from constants.
 */
#include "tests/kernel/chip_models.h"

#include <array>

namespace posbench::kernel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Forces an answer to exactly the length the host asked for: longer data is cut, shorter data is
// padded with zeros, and an empty answer becomes all zeros.
Bytes Sized(Bytes bytes, std::uint16_t length) {
    bytes.resize(length, 0);
    return bytes;
}

// CP2102: vendor requests to the device, the rest to the interface.
class Cp210x : public ChipModel {
  public:
    GadgetIds Ids() const override { return {0x10c4, 0xea60, 0x0100}; }
    std::optional<Bytes> Answer(const ControlRequest& r) override {
        constexpr std::uint8_t kVendorSpecific = 0xff, kGetMdmsts = 0x08, kGetFlow = 0x14,
                               kGetLineCtl = 0x04, kGetBaudrate = 0x1d;
        if (r.request == kVendorSpecific && r.value == 0x370b)  // part number: CP2102
            return Sized({0x02}, r.length);
        switch (r.request) {
            case kGetMdmsts:  // DTR, RTS as set; CTS, DSR, DCD up
                // The low two bits echo what Take stored, the input bits are constant: with DTR
                // and RTS both set the byte is 0x03 | 0xb0 = 0xb3.
                return Sized({static_cast<std::uint8_t>(m_control | 0x10 | 0x20 | 0x80)}, r.length);
            case kGetFlow:
                return Sized(Bytes(m_flow.begin(), m_flow.end()), r.length);
            case kGetLineCtl:
                // Low byte first, so the initial 0x0800 goes out as 00 08.
                return Sized({static_cast<std::uint8_t>(m_lineCtl),
                              static_cast<std::uint8_t>(m_lineCtl >> 8)},
                             r.length);
            case kGetBaudrate:
                return Sized(Bytes(m_baud.begin(), m_baud.end()), r.length);
            default:
                return Sized({}, r.length);
        }
    }
    void Take(const ControlRequest& r) override {
        constexpr std::uint8_t kSetLineCtl = 0x03, kSetMhs = 0x07, kSetFlow = 0x13,
                               kSetBaudrate = 0x1e;
        if (r.request == kSetLineCtl) m_lineCtl = r.value;
        if (r.request == kSetMhs) {
            // The high byte says which lines the request touches, so one can change without
            // disturbing the other: 0x0101 raises DTR, 0x0200 drops RTS and leaves DTR alone.
            if (r.value & 0x0100) m_control = (m_control & ~1u) | (r.value & 1u);
            if (r.value & 0x0200) m_control = (m_control & ~2u) | (r.value & 2u);
        }
        // Data of any other size is ignored, which keeps the copy inside the array and the last
        // full setting intact.
        if (r.request == kSetFlow && r.data.size() == m_flow.size())
            std::copy(r.data.begin(), r.data.end(), m_flow.begin());
        if (r.request == kSetBaudrate && r.data.size() == m_baud.size())
            std::copy(r.data.begin(), r.data.end(), m_baud.begin());
    }

  private:
    unsigned m_control = 0;
    std::uint16_t m_lineCtl = 0x0800;
    std::array<std::uint8_t, 16> m_flow{};
    // 0x2580 with the low byte first, 9600 baud until the host sets a rate.
    std::array<std::uint8_t, 4> m_baud{0x80, 0x25, 0, 0};
};

// CH340/CH341, chip version 0x31 (one line control register).
class Ch341 : public ChipModel {
  public:
    GadgetIds Ids() const override { return {0x1a86, 0x7523, 0x0264}; }
    // The modem inputs, active low in the third byte.
    std::vector<std::uint8_t> StatusPacket() const override {
        return {0, 0, static_cast<std::uint8_t>(~kInputsUp), 0};
    }
    std::optional<Bytes> Answer(const ControlRequest& r) override {
        constexpr std::uint8_t kReadVersion = 0x5f, kReadReg = 0x95;
        if (r.request == kReadVersion) return Sized({0x31, 0x00}, r.length);
        // The first byte is the same 0xf4 (~0x0b) that StatusPacket sends, so a register read and
        // the interrupt packet agree on the modem inputs.
        if (r.request == kReadReg && r.value == 0x0706)
            return Sized({static_cast<std::uint8_t>(~kInputsUp), 0xee}, r.length);
        return Sized({}, r.length);
    }

  private:
    static constexpr std::uint8_t kInputsUp = 0x01 | 0x02 | 0x08;  // CTS, DSR, DCD
};

// PL2303 TA (bcdDevice 0x0300 on USB 2.0, answering the HX status read).
class Pl2303 : public ChipModel {
  public:
    GadgetIds Ids() const override { return {0x067b, 0x2303, 0x0300}; }
    // The UART state in byte 8: CTS, DSR, DCD up.
    std::vector<std::uint8_t> StatusPacket() const override {
        return {0xa1, 0x20, 0, 0, 0, 0, 0x02, 0, 0x80 | 0x02 | 0x01, 0};
    }
    std::optional<Bytes> Answer(const ControlRequest& r) override {
        constexpr std::uint8_t kVendorRead = 0x01, kGetLine = 0x21;
        // Bit 0x80 of the value selects a stored register and the low seven bits its number, which
        // also bounds the index: 0x8484 reads register 4, while 0x0404 has the bit clear and
        // answers 0.
        if (r.type == 0xc0 && r.request == kVendorRead)
            return Sized({r.value & 0x80 ? m_registers[r.value & 0x7f] : std::uint8_t{0}},
                         r.length);
        if (r.type == 0xa1 && r.request == kGetLine)
            return Sized(Bytes(m_line.begin(), m_line.end()), r.length);
        return Sized({}, r.length);
    }
    void Take(const ControlRequest& r) override {
        constexpr std::uint8_t kVendorWrite = 0x01, kSetLine = 0x20;
        // The value is the register number and the low byte of the index its new content: value 0
        // with index 0x61 reads back as 0x61 through value 0x0080. Numbers from 128 up are
        // dropped.
        if (r.type == 0x40 && r.request == kVendorWrite && r.value < m_registers.size())
            m_registers[r.value] = static_cast<std::uint8_t>(r.index);
        if (r.type == 0x21 && r.request == kSetLine && r.data.size() == m_line.size())
            std::copy(r.data.begin(), r.data.end(), m_line.begin());
    }

  private:
    std::array<std::uint8_t, 128> m_registers{};
    std::array<std::uint8_t, 7> m_line{0x80, 0x25, 0, 0, 0, 0, 8};
};

}  // namespace

// Each call makes a fresh model, owned by the caller, with no settings carried over. "acm", which
// Follow in device_line.cpp accepts, has no model here.
std::unique_ptr<ChipModel> MakeChipModel(const std::string& chip) {
    if (chip == "cp210x") return std::make_unique<Cp210x>();
    if (chip == "ch341") return std::make_unique<Ch341>();
    if (chip == "pl2303") return std::make_unique<Pl2303>();
    return nullptr;
}

}  // namespace posbench::kernel
