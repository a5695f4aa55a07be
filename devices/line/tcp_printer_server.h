#pragma once
// The virtual printer on the network as a receipt printer that takes ESC/POS raw on a
// TCP port (9100 style): it serves one connection at a time, and the next waits in the
// listen queue until the one before has closed, as with a real printer. Its connections
// have a small receive buffer, as a printer's network interface has, so a printer that
// stops reading fills the sender's window soon, and the sender notices.
#include <cstdint>
#include <string>

namespace posbench::line {

class TcpPrinterServer {
  public:
    TcpPrinterServer() = default;
    TcpPrinterServer(const TcpPrinterServer&) = delete;
    TcpPrinterServer& operator=(const TcpPrinterServer&) = delete;
    ~TcpPrinterServer();

    // Listens on address (numeric) and port (0: any free one); false with a reason.
    bool Start(const std::string& address, std::uint16_t port, std::string* error);
    // Readable when a connection waits.
    int Listener() const { return m_listener; }
    // The next waiting connection, non-blocking, the caller's to close; -1 when none.
    // *peer names where it comes from ("127.0.0.1:40123").
    int Accept(std::string* peer);
    // tcp://ADDRESS:PORT, as the namespace entry names it.
    std::string Url() const;

  private:
    std::string m_address;
    int m_listener = -1;
    std::uint16_t m_port = 0;
};

}  // namespace posbench::line
