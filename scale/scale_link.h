#pragma once
// The scale tool's device link: opens the one serial port with the operator's line
// settings, reports the configuration the port took, and performs the NCI weight
// request ("W\r", then one read of up to 16 reply bytes).
#include <string>

#include "platform/base/win_types.h"

class CSerialPort;

class CScaleLink {
  public:
    CScaleLink();
    virtual ~CScaleLink();

    // Opens the port (nothing happens when the link is already open) and shows the
    // configuration read back from it. Note the order: data bits before parity.
    BOOL Open(int port, DWORD baudRate, BYTE dataBits, BYTE parity, BYTE stopBits);
    // Always TRUE. The link counts as closed as soon as the port holds no handle, also
    // when closing the handle failed: the port has given it up either way.
    BOOL Close();
    BOOL IsOpen() const;
    // TRUE when at least one reply byte arrived; the bytes are in m_Reply.
    BOOL RequestWeight();
    // Sends at most the first 40 characters, one byte at a time. An empty command sends
    // nothing and fails without a box.
    BOOL WriteCommand(std::string command);
    BOOL WriteByte(BYTE b);

    BYTE m_Reply[276];
    BOOL m_bOpen;

  private:
    static CSerialPort& Port();
};
