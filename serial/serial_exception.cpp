/*
 * Defines the run-time class information for CSerialException, with CException as its base.
 */
#include "serial/serial_exception.h"

IMPLEMENT_DYNAMIC(CSerialException, CException)
