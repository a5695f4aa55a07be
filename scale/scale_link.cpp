/*
 * Carries out the device work on the shared serial port and keeps two things between calls: the
 * flag m_bOpen and the last reply in m_Reply. Opening applies the line settings and shows what the
 * port reports back. A weight request needs an open link, then prepares the port, sends the
 * command and reads the answer, in that order.
 */
#include "scale/scale_link.h"

#include <cstdio>
#include <cstring>

#include "platform/ui/message_box.h"
#include "scale/scale_instances.h"
#include "scale/weight_request.h"
#include "serial/line_settings.h"
#include "serial/serial_port.h"

namespace {

// Clears 255 of the 276 bytes, well past the 16 that one reply read can store, so zeros follow the
// reply.
constexpr std::size_t kClearedReplyBytes = 255;
constexpr std::size_t kLongestCommand = 40;

void ShowConfiguration(const DCB& dcb) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Baud Rate: %d\nBits: %d\nParity: %s\nStopBits: %s\nEnable Parity Checking %d",
                  static_cast<int>(dcb.BaudRate), static_cast<int>(dcb.ByteSize),
                  posbench::serial::ParityName(dcb.Parity),
                  posbench::serial::StopBitsName(dcb.StopBits), static_cast<int>(dcb.fParity & 1));
    MessageBoxA(nullptr, text, "SERIAL COMM CONFIGURATION", MB_OK);
}

}  // namespace

CSerialPort& CScaleLink::Port() {
    return posbench::scale::TheSerialPort();
}

CScaleLink::CScaleLink() : m_bOpen(FALSE) {
    std::memset(m_Reply, 0, sizeof m_Reply);
}

CScaleLink::~CScaleLink() {
    if (Port().IsOpen()) Port().Close();
    if (!Port().IsOpen()) m_bOpen = FALSE;
}

BOOL CScaleLink::Open(int port, DWORD baudRate, BYTE dataBits, BYTE parity, BYTE stopBits) {
    if (IsOpen()) return TRUE;
    // The flag can still be set when the port has lost its handle, so it is cleared before an
    // attempt that may fail.
    m_bOpen = FALSE;
    if (!Port().Open(port, baudRate, static_cast<Parity>(parity), dataBits,
                     static_cast<StopBits>(stopBits), NoFlowControl, FALSE))
        return FALSE;
    m_bOpen = TRUE;

    DCB dcb;
    Port().GetState(dcb);
    // The port is already open here, but Open returns only after the operator dismisses the box.
    ShowConfiguration(dcb);
    return TRUE;
}

BOOL CScaleLink::Close() {
    if (Port().IsOpen()) Port().Close();
    // Even a failed close leaves the port without its handle.
    if (!Port().IsOpen()) m_bOpen = FALSE;
    return TRUE;
}

BOOL CScaleLink::IsOpen() const {
    return m_bOpen && Port().IsOpen() ? TRUE : FALSE;
}

BOOL CScaleLink::RequestWeight() {
    const std::string command = posbench::scale::kWeightCommand;
    // Clearing comes before the open check, so a request on a closed link does not leave the
    // previous weight behind.
    std::memset(m_Reply, 0, kClearedReplyBytes);
    if (!IsOpen()) return FALSE;

    posbench::scale::PrepareWeightRequest(Port());
    if (!WriteCommand(command)) {
        m_Reply[0] = 0;
        return FALSE;
    }
    return posbench::scale::ReadWeightReply(Port(), m_Reply) >= 1 ? TRUE : FALSE;
}

BOOL CScaleLink::WriteCommand(std::string command) {
    std::size_t length = command.size();
    if (length == 0) return FALSE;
    if (length > kLongestCommand) length = kLongestCommand;
    // Stops at the first byte that fails; bytes before it have already gone out.
    for (std::size_t i = 0; i < length; ++i) {
        if (!WriteByte(static_cast<BYTE>(command[i]))) {
            MessageBoxA(nullptr, "Failed in WriteCommand", "WRITE ERROR KVD103", MB_OK);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CScaleLink::WriteByte(BYTE b) {
    return posbench::scale::WriteRequestByte(Port(), b);
}
