#pragma once
// A scale on a pseudo-terminal: registers a name in the device namespace that points at
// the terminal's slave side, and answers NCI requests on the master side from a thread
// of its own until it is stopped or hangs up. Each request is logged with its time.
#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "devices/virtual-scale/nci_responder.h"
#include "devices/virtual-scale/scale_settings.h"

class VirtualScale {
  public:
    // log may be null for no log.
    VirtualScale(std::string name, ScaleSettings settings, std::ostream* log);
    ~VirtualScale();
    VirtualScale(const VirtualScale&) = delete;
    VirtualScale& operator=(const VirtualScale&) = delete;

    // Opens the terminal, registers the name and starts answering; false with a reason.
    bool Start(std::string* error);
    // Stops answering, closes the terminal and removes the name.
    void Stop();

    const std::string& SlavePath() const { return m_slavePath; }
    // Every byte received so far, in order.
    std::string Received() const;
    // True once the scale has hung up after its byte budget.
    bool HungUp() const { return m_hungUp; }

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
    std::string m_slavePath;
    int m_master = -1;
    int m_stopPipe[2] = {-1, -1};
    bool m_registered = false;
    long m_sent = 0;
    std::atomic<bool> m_hungUp{false};
    mutable std::mutex m_lock;
    std::string m_received;
    std::thread m_thread;
};
