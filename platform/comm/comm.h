#pragma once
// Serial devices, through the calls the tools' code is written against: CreateFileA on
// "\\.\NAME", the line configuration (DCB), the time-out record (COMMTIMEOUTS), modem
// lines, blocking transfers, error codes and their texts, the list of device names.
//
// This header is the contract every port of these calls keeps; the sources under
// platform/comm/<system>/ say only how. On Windows the calls are the system's own; on
// other systems NAME is looked up in the device namespace (device_namespace.h), and a
// namespace entry may also stand for a network serial port (see "Network serial ports"
// at the end).
//
// Common rules:
// - Results: BOOL calls give TRUE on success and FALSE on failure, with the reason in
//   the calling thread's last error (GetLastError). A call that succeeds may leave the
//   last error as it was, except CreateFileA, which sets ERROR_SUCCESS.
// - Handles: a HANDLE from CreateFileA stays valid until CloseHandle. Every call given
//   a handle that is not open (closed, never opened, INVALID_HANDLE_VALUE, null) fails
//   with ERROR_INVALID_HANDLE. Handle values are not reused, so a closed handle stays
//   invalid even after later opens.
// - A null record pointer (DCB*, COMMTIMEOUTS*) fails with ERROR_INVALID_PARAMETER.
// - Threads: the calls may come from any thread, one call per handle at a time; the
//   tools make all of them from their one user-interface thread.
#include <cstdint>

#include "platform/base/win_types.h"
#include "platform/comm/comm_records.h"

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// CreateFileA arguments.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

// Error codes (GetLastError), and the failures that give each. A port maps its own
// failures onto these; whatever fits none of them gives ERROR_GEN_FAILURE.
constexpr DWORD ERROR_SUCCESS = 0;
// No such device: a name outside the namespace or not in it, an entry whose target is
// gone or is no serial device, a network port with nothing listening, no route or no
// address for its host name.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;  // a path that cannot be followed
// The device is held (by another program, or by another handle of this one), or the
// user may not use it; also a transfer in a direction the handle was not opened for.
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_GEN_FAILURE = 31;
// The line cannot do what was asked: a setting it lacks, modem control on a line
// without modem lines (a pseudo-terminal), a network server without the COM-PORT option.
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;  // a value out of range, a malformed call
constexpr DWORD ERROR_SEM_TIMEOUT = 121;       // a write or a network exchange ran out of time
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
// The device failed: an I/O error, a write after the other end of a local line hung up,
// a network peer that broke the protocol.
constexpr DWORD ERROR_IO_DEVICE = 1117;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;  // a network connection that was lost
// (also a printer-class device that went away: unplugged)

// DCB codes.
constexpr BYTE NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2,
                RTS_CONTROL_TOGGLE = 3;

// EscapeCommFunction codes.
constexpr DWORD SETXOFF = 1, SETXON = 2, SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6,
                SETBREAK = 8, CLRBREAK = 9;

using DCB = posbench::comm::DCB;
using COMMTIMEOUTS = posbench::comm::COMMTIMEOUTS;

// Opens the serial device "\\.\NAME" for the directions in access (GENERIC_READ,
// GENERIC_WRITE). Gives a handle, or INVALID_HANDLE_VALUE and the reason.
// - Names: only the "\\.\" form opens; NAME matches without regard to case. Any other
//   form ("COM7", "\\?\COM7", an empty NAME, a path, a NAME with "..") gives
//   ERROR_FILE_NOT_FOUND, as does a NAME that is no serial device (a file, /dev/null).
// - disposition must be OPEN_EXISTING (else ERROR_INVALID_PARAMETER); nothing is ever
//   created.
// - Every open is exclusive, whatever shareMode says: a device that another program
//   holds, or that this program holds through another handle, is refused with
//   ERROR_ACCESS_DENIED. Programs that take no lock of their own count as holders too
//   (where the system lets them be seen), and so does a UUCP lock file of a live process.
//   (Wine's own open does not refuse a second opener: tests of this rule run natively.)
// - security and templateFile are not used. FILE_FLAG_OVERLAPPED may be given; the
//   tools start no overlapped transfer, and a port may keep every transfer synchronous.
// - The open line: raw in both directions (bytes pass untouched: no echo, no line
//   editing, no translation of line ends or control characters); input that arrived
//   before the open is discarded; rate and framing as the device held them, not as the
//   last handle's record had them; time-outs all zero (ReadFile waits for its full count).
HANDLE CreateFileA(const char* name, DWORD access, DWORD shareMode, void* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);

// Releases the device: another handle, here or in another program, can open it at once.
// It never waits for the line: bytes a timed-out write left in the output queue are
// discarded, as a UART driver would otherwise hold the close for up to 30 s.
// The device keeps its rate and framing for the next opener; the members that only the
// handle's record held (see GetCommState) and the time-outs go with the handle. A handle
// that is not open gives FALSE with ERROR_INVALID_HANDLE, so closing twice fails.
BOOL CloseHandle(HANDLE handle);

// One blocking read of at most count bytes under the handle's read time-outs.
// - *read (when read is not null) is set to 0 first and always ends as the number of
//   bytes stored, also on failure.
// - overlapped must be null, and buffer may be null only when count is 0 (else
//   ERROR_INVALID_PARAMETER). count 0 succeeds at once. A handle opened without
//   GENERIC_READ gives ERROR_ACCESS_DENIED.
// - The read ends with TRUE when count bytes came, when its time-outs end it (with fewer
//   bytes, possibly none: a short read is no failure), or when the other end hung up
//   (with the bytes read so far; later reads then end at once). Bytes that arrive just as
//   a time-out passes are still taken. It ends with FALSE only when the device fails.
// - Time-outs, from COMMTIMEOUTS, in milliseconds:
//   total    = ReadTotalTimeoutMultiplier x count + ReadTotalTimeoutConstant, counted
//              from the call; no total when both are 0. Computed without overflow.
//   interval = ReadIntervalTimeout, counted from the latest byte once one has come (it
//              does not run before the first byte) and restarted by each byte; none when
//              0. The read ends at whichever of total and interval passes first.
//   ReadIntervalTimeout = MAXDWORD with both totals 0: return at once with the bytes
//              already there, possibly none.
//   ReadIntervalTimeout = MAXDWORD and ReadTotalTimeoutMultiplier = MAXDWORD, with
//              0 < ReadTotalTimeoutConstant < MAXDWORD: return as soon as any byte is
//              there, or with none once the constant passes.
//   MAXDWORD as the interval in any other combination means no interval.
//   All 0: wait for the full count, however long.
// - Deadlines are instants on a monotonic clock and end the read on time (within a
//   fraction of a millisecond on an idle machine), however long the wait.
BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped);

// One blocking write of count bytes under the handle's write time-outs.
// - *written, the checks of overlapped and buffer, and the direction check as for
//   ReadFile (GENERIC_WRITE).
// - The write ends when its bytes have left the device's output queue (sent on the
//   line), not when the driver accepted them: a peer that holds the handshake line low
//   or stops reading runs the write into its time-out.
// - Time-out: total = WriteTotalTimeoutMultiplier x count + WriteTotalTimeoutConstant,
//   counted from the call; none when both are 0, and the write then waits until every
//   byte has been sent. When it passes, the write fails with ERROR_SEM_TIMEOUT and
//   *written holds the bytes of this write that left the queue (bytes still queued from
//   an earlier write count first). Once the peer takes bytes again, later writes work.
// - A write after the other end hung up fails with *written 0 (ERROR_IO_DEVICE on a
//   local line, ERROR_DEVICE_NOT_CONNECTED on a network port).
BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, void* overlapped);

// The line configuration the device really holds: rate, byte size, parity, stop bits,
// the CTS/RTS handshake, XON/XOFF in each direction, parity checking and the XON/XOFF
// characters are read from the device; the members a device cannot hold (DCBlength,
// fBinary, the DTR/RTS modes outside the handshake, the XON/XOFF limits, the error, end
// and event characters, fErrorChar, fNull, fAbortOnError, fTXContinueOnXoff and the
// reserved members) come from the handle's own record: what the last successful
// SetCommState gave, else the values of a fresh open (DCBlength its size, fBinary 1, DTR
// and RTS enabled, XonLim 2048, XoffLim 512, the rest 0).
// What it reports:
// - A pseudo-terminal carries no framing: it always reports 8 data bits and no parity.
// - Two stop bits with 5 data bits read back as ONE5STOPBITS.
// - The CTS/RTS handshake is in force only as a whole (fOutxCtsFlow set and fRtsControl
//   RTS_CONTROL_HANDSHAKE); a half reads back off, with fRtsControl RTS_CONTROL_ENABLE.
// - A line without DSR flow, DSR sensitivity or the DTR handshake reports them off
//   (fDtrControl DTR_CONTROL_ENABLE).
BOOL GetCommState(HANDLE handle, DCB* dcb);

// Applies the whole line configuration, all or nothing: TRUE when every member is in
// force (as read back from the device, not as the driver claims), else FALSE with
// nothing changed. The record then becomes the handle's own for GetCommState.
// Refused with ERROR_INVALID_PARAMETER: a rate of 0, or one the device cannot hold
// within 3%; a byte size outside 5..8; a parity above SPACEPARITY; stop bits above
// TWOSTOPBITS; 1.5 stop bits with other than 5 data bits, or 2 with 5; fDtrControl
// above DTR_CONTROL_HANDSHAKE or fRtsControl above RTS_CONTROL_TOGGLE; XON/XOFF in
// either direction with XonChar equal to XoffChar.
// Refused with ERROR_NOT_SUPPORTED: what the line lacks (on Linux DSR flow, DSR
// sensitivity, the DTR handshake and RTS toggle), or any member the device quietly
// declined to hold.
// Framing that a pseudo-terminal cannot carry (byte size, parity) is no refusal: the
// other members are applied, and GetCommState reports what it holds.
// The rule for real drivers: the driver's read-back decides, never the setting asked or
// the driver's success. A driver that quietly keeps something else (ftdi_sio turns 6
// data bits into 8) gives ERROR_NOT_SUPPORTED; one that runs at another rate (the 8250
// tops out at 115200 baud) gives ERROR_INVALID_PARAMETER; either way the line stays as
// it was. What Debian's 8250 and ftdi_sio drivers take is measured by tests/kernel and
// tabled in the README.
BOOL SetCommState(HANDLE handle, DCB* dcb);

// The time-out record of the handle, kept whole: every value, MAXDWORD included, comes
// back as set. A fresh handle's record is all zero.
BOOL GetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts);

// Modem lines, break and output flow: SETRTS, CLRRTS, SETDTR, CLRDTR, SETBREAK, CLRBREAK,
// SETXOFF (act as if XOFF was received), SETXON. A line stays as set until changed. Any
// other code gives ERROR_INVALID_PARAMETER. A line without modem control (a
// pseudo-terminal) fails with ERROR_NOT_SUPPORTED and is otherwise unharmed: transfers
// go on working.
BOOL EscapeCommFunction(HANDLE handle, DWORD function);

// The calling thread's last error code; each thread has its own.
DWORD GetLastError();
void SetLastError(DWORD code);

// The system's text for an error code. Only the FROM_SYSTEM form is provided (any other,
// or a null buffer, gives 0 with ERROR_INVALID_PARAMETER); IGNORE_INSERTS is accepted, and source,
// languageId and arguments are not used.
// - With ALLOCATE_BUFFER, buffer is a char** that receives a new zero-ended text, to be
//   released with LocalFree; size is not used. Without it, the text and its zero byte
//   are copied into buffer, which must have room for both (else 0 with
//   ERROR_INSUFFICIENT_BUFFER). Returns the length of the text without the zero byte, 0
//   on failure.
// - The text is the operating system's own words for what went wrong, in the user's
//   language: when messageId is still the thread's last error, the words for the failure
//   behind it (a held device: "Device or resource busy"; a refused connection:
//   "Connection refused"); otherwise the words for the code's usual cause (2 "No such
//   file or directory", 5 "Permission denied", 6 "Bad file descriptor", 87 "Invalid
//   argument" on Linux). 0 gives "Success"; a code with no text "Unknown error N". The
//   texts on Linux have no line break at the end; the Windows system's end with one.
constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100u;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200u;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000u;
constexpr DWORD LANG_USER_DEFAULT = 0x0400u;
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     char* buffer, DWORD size, void* arguments);
// Releases a text that FormatMessageA allocated; null is allowed. Returns null.
HLOCAL LocalFree(HLOCAL memory);

// With a null device: every name of the device namespace that names a present device,
// each ended by a zero byte, and an empty name (a second zero byte) after the last; an
// empty namespace gives just the two zero bytes. Names come in the namespace's order
// (device_namespace.h: explicit entries first, numbers by value, COM2 before COM10).
// With a device name: what that name stands for, as one name and the empty name.
// Returns the characters stored, both final zero bytes included. 0 on failure:
// ERROR_INSUFFICIENT_BUFFER when the list does not fit in size characters (or buffer is
// null), ERROR_FILE_NOT_FOUND for a device name that names nothing.
DWORD QueryDosDeviceA(const char* device, char* buffer, DWORD size);

// The system's version record. dwOSVersionInfoSize must be sizeof(OSVERSIONINFOA), 148
// (else FALSE with ERROR_INSUFFICIENT_BUFFER). Only the platform id is meaningful to the
// tools: every port reports VER_PLATFORM_WIN32_NT, the family that keeps a device-name
// list, so the tools list names instead of probing COM1 to COM255. Major and minor
// versions are the system's where known; on Linux the other members are zero.
constexpr DWORD VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2;
using OSVERSIONINFOA = posbench::comm::OSVERSIONINFOA;
BOOL GetVersionExA(OSVERSIONINFOA* info);

// Network serial ports. A namespace entry whose target is "rfc2217://HOST:PORT" stands
// for a serial port served over TCP with the Telnet COM-PORT option. Behind the handle it
// keeps the rules above, the time-out rules of ReadFile and WriteFile included, with these
// additions:
// - CreateFileA connects (name lookup included) within about 3 s, then waits up to 2 s
//   for the server to agree to the option and up to 2 s for its answers, so an open never
//   hangs the caller. Failures: nothing listening, no route, or no address for HOST give
//   ERROR_FILE_NOT_FOUND; a server that says nothing, ERROR_SEM_TIMEOUT; a server that
//   refuses the option or talks without agreeing, ERROR_NOT_SUPPORTED; a connection that
//   ends during the open, ERROR_DEVICE_NOT_CONNECTED. FormatMessageA gives the system's
//   text for the network failure itself ("Connection refused", "Connection timed out").
//   A target this program holds open already is refused with ERROR_ACCESS_DENIED.
// - A lost connection ends a read with the bytes that came (TRUE), and fails the next
//   write with ERROR_DEVICE_NOT_CONNECTED. A server that breaks the protocol (a malformed
//   or endless option sequence) fails the read at once with ERROR_IO_DEVICE, keeping the
//   bytes before the fault; the connection is then given up, later calls fail, and
//   CloseHandle still succeeds.
// - With the CTS/RTS handshake in force, writes are held back while the server reports
//   CTS low (and run into their time-out); a server that never reports the line does not
//   stop the data.
// - SetCommState sends every setting and needs each acknowledged as asked (the rate
//   within 3%); one left unanswered for 2 s fails with ERROR_SEM_TIMEOUT, one answered
//   otherwise with ERROR_INVALID_PARAMETER, and the settings before are put back either
//   way. XON/XOFF is one setting for both directions: fOutX without fInX (or the
//   reverse), or XON/XOFF together with the CTS/RTS handshake, gives ERROR_NOT_SUPPORTED.
//   GetCommState reports what the server last acknowledged.
// - EscapeCommFunction sends DTR, RTS and break without waiting for an answer (some
//   servers never give one); SETXON and SETXOFF give ERROR_NOT_SUPPORTED.
// - CloseHandle sends what is still queued, as far as the connection takes it at once.
//   After a write that did not finish (a time-out), it resets the connection instead
//   when bytes are still queued, so the tail of that failed job never reaches the port.
// - CreateFileA tries each address of HOST in turn under the one deadline, each next
//   attempt starting 250 ms after the one before (at once when that one failed); the
//   first connection made wins. This holds for raw TCP printers too.

// Raw TCP printers. A namespace entry whose target is "tcp://HOST:PORT" stands for a
// printer on the network that takes its bytes raw (port 9100 style). Behind the handle
// it keeps the rules above, the time-out rules of ReadFile and WriteFile included; there
// is no serial line, and so:
// - CreateFileA connects (name lookup included) within about 3 s. Nothing listening, no
//   route, or no address for HOST give ERROR_FILE_NOT_FOUND, a connection not made in
//   time ERROR_SEM_TIMEOUT, each with the system's text for the network failure
//   ("Connection refused", "No route to host", "Connection timed out"). A target this
//   program holds open already is refused with ERROR_ACCESS_DENIED.
// - SetCommState only records the settings (refusing what no serial line could hold,
//   as above) and succeeds; GetCommState gives the record back, 9600 8N1 for a fresh
//   open. EscapeCommFunction takes every code above, succeeds and does nothing: there
//   are no modem lines, no break and no output flow to set.
// - WriteFile ends when the printer has acknowledged every byte. A printer that stops
//   reading (paper out, cover open) lets its receive window fill, and the write then
//   fails at its time-out with ERROR_SEM_TIMEOUT, *written holding the bytes the printer
//   took. ReadFile returns what the printer sends (its status answers).
// - The printer closing the connection is a hang-up: a read ends with the bytes that
//   came (TRUE), and every later write fails at once with ERROR_DEVICE_NOT_CONNECTED.
//   CloseHandle succeeds, and the next open connects anew.
// - CloseHandle after a write that failed resets the connection when the printer has
//   not acknowledged every byte: a job already reported failed never prints its tail.

// Printer-class ports. A namespace entry whose target is a USB printer's node
// (/dev/usb/lpN, usblp) or a parallel port's (/dev/lpN, lp), told by the class sysfs
// files it under, opens as a printer port without a line:
// - CreateFileA opens the node and discards the input that came before. A node held by
//   another program gives ERROR_ACCESS_DENIED (the drivers allow one open).
// - The line calls behave as for raw TCP printers: the record is kept as given, and
//   EscapeCommFunction does nothing.
// - WriteFile keeps the write time-outs as on a serial line. A transfer counts once the
//   driver reports it complete, not when it was accepted; at the time-out the write fails
//   with ERROR_SEM_TIMEOUT and *written holds the completed bytes. CloseHandle discards
//   what the printer has not taken, so a job reported failed never prints its tail.
// - ReadFile reads the printer's answers (its status replies) under the read time-outs.
// - A printer unplugged fails the transfer in progress and every later one at once
//   with ERROR_DEVICE_NOT_CONNECTED.
// - GetPrinterPortStatus gives the port's status byte as the printer class reports it
//   (on Linux LPGETSTATUS): the bits below. Any other port, and every port on Windows,
//   fails with ERROR_NOT_SUPPORTED; a null status with ERROR_INVALID_PARAMETER.
constexpr BYTE PRINTER_PORT_PAPER_EMPTY = 0x20;
constexpr BYTE PRINTER_PORT_SELECTED = 0x10;  // online
constexpr BYTE PRINTER_PORT_NO_ERROR = 0x08;  // clear on an error (cover open, a fault)
BOOL GetPrinterPortStatus(HANDLE handle, BYTE* status);
