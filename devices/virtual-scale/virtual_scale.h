#pragma once
// A scale on a pseudo-terminal: registers a name in the device namespace that points at
// the terminal's slave side, and answers NCI requests on the master side from a thread
// of its own until it is stopped or hangs up. Each request is logged with its time.
// With a network line it serves a network serial port instead, registered by its URL,
// and reads and writes the device's end of that line the same way. Attached to a
// terminal that exists (--attach), it serves there and registers no name.
#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "devices/line/device_line.h"
#include "devices/line/device_name.h"
#include "devices/virtual-scale/nci_responder.h"
#include "devices/virtual-scale/scale_options.h"
#include "devices/virtual-scale/scale_settings.h"

namespace posbench::vscale {

class VirtualScale {
  public:
    // log may be null for no log.
    VirtualScale(std::string name, ScaleSettings settings, std::ostream* log, ScaleLine line = {});
    ~VirtualScale();
    VirtualScale(const VirtualScale&) = delete;
    VirtualScale& operator=(const VirtualScale&) = delete;

    // Opens the terminal, registers the name and starts answering; false with a reason.
    bool Start(std::string* error);
    // Stops answering, closes the terminal and removes the name.
    void Stop();

    // What the name points at: the terminal's slave side, or the network port's URL.
    const std::string& SlavePath() const { return m_slavePath; }
    // Every byte received so far, in order.
    std::string Received() const;
    // How many reply bytes it has written to the line so far.
    long SentBytes() const { return m_sent; }
    // True once the scale has hung up after its byte budget, or its attached terminal
    // hung up (LineLost then too).
    bool HungUp() const { return m_hungUp; }
    bool LineLost() const { return m_lineLost; }
    // Start failed because another entry holds the name.
    bool NameTaken() const { return m_nameTaken; }
    // After Stop: its entry was removed (false when it had been changed meanwhile).
    bool NameRemoved() const { return m_nameRemoved; }
    // What the attached terminal made of the line (empty without --attach).
    const std::string& LineNotes() const { return m_lineNotes; }

  private:
    void Serve();
    bool SendReply(const std::string& reply);
    bool WriteAll(const char* data, std::size_t length);
    // Waits up to ms; false when told to stop meanwhile.
    bool Sleep(int ms);
    void Log(const std::string& line);
    void HangUp();

    std::string m_name;
    ScaleSettings m_settings;
    NciResponder m_responder;
    std::ostream* m_log;
    ScaleLine m_lineOptions;
    std::unique_ptr<posbench::line::DeviceLine> m_line;
    std::mutex m_logLock;  // the network line logs from its own thread
    std::string m_slavePath;
    std::string m_lineNotes;
    int m_stopPipe[2] = {-1, -1};
    posbench::line::DeviceName m_entry;
    bool m_nameTaken = false;
    bool m_nameRemoved = false;
    std::atomic<long> m_sent{0};
    std::atomic<bool> m_hungUp{false};
    std::atomic<bool> m_lineLost{false};
    mutable std::mutex m_lock;
    std::string m_received;
    std::thread m_thread;
};

}  // namespace posbench::vscale
