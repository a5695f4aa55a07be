#pragma once
// An error of the serial port as an exception class. Nothing creates or throws one;
// failures travel as results.
#include "platform/base/object.h"

class CSerialException : public CException {
    DECLARE_DYNAMIC(CSerialException)
  public:
    explicit CSerialException(DWORD error = 0) : m_dwError(error) {}

    DWORD m_dwError;  // the platform's error code
};
