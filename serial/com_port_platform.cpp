#include "serial/com_port_platform.h"

ComPortPlatform RealComPortPlatform() {
    return ComPortPlatform{GetVersionExA, QueryDosDeviceA, CreateFileA, GetLastError, CloseHandle};
}
