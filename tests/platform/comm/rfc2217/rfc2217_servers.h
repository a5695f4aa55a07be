#pragma once
// Test peers for network serial ports: RFC 2217 servers the project did not write
// (pyserial's server side, ser2net), each serving the slave end of a pseudo-terminal
// whose master end the test plays, and a scripted in-process server for the faults
// those servers do not make. Each runs on 127.0.0.1 and a free port, and never
// outlives its test.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/comm/pty_pair.h"
#include "tests/support/free_port.h"

extern char** environ;

namespace posbench::comm::testing {

// Bytes a descriptor gives within timeoutMs (less when count is reached).
inline std::string ReadFor(int fd, size_t count, int timeoutMs) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(left)) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - got.size()));
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

inline bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

using posbench::testing::FreeLoopbackPort;

// A socket bound to 127.0.0.1 on a free port, *port, and not listening: it refuses every
// connection until it listens.
inline int BoundLoopbackSocket(uint16_t* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

inline bool Accepts(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A program started with pipes to its standard input and from its standard output,
// ended with SIGTERM (then SIGKILL) when the object goes.
class ChildProcess {
  public:
    bool Start(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        const int started = ::posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        m_output = out[0];
        if (started != 0) m_pid = -1;
        return started == 0;
    }
    ~ChildProcess() { Stop(); }

    // The next line of its output within timeoutMs, without the newline.
    std::optional<std::string> ReadLine(int timeoutMs) {
        for (;;) {
            const size_t newline = m_buffered.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_buffered.substr(0, newline);
                m_buffered.erase(0, newline + 1);
                return line;
            }
            pollfd watched{m_output, POLLIN, 0};
            if (::poll(&watched, 1, timeoutMs) <= 0) return std::nullopt;
            char more[4096];
            const ssize_t n = ::read(m_output, more, sizeof more);
            if (n <= 0) return std::nullopt;
            m_buffered.append(more, static_cast<size_t>(n));
        }
    }
    // Reads its output until a line contains text.
    bool WaitForLine(const std::string& text, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            const auto line = ReadLine(100);
            if (line && line->find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool Send(const std::string& line) { return WriteAll(m_input, line + "\n"); }
    void Stop() {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            for (int i = 0; i < 100 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) {
                ::usleep(20'000);
            }
            if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
            }
            m_pid = -1;
        }
        if (m_output >= 0) ::close(m_output);
        m_output = -1;
    }

  private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffered;
};

// An RFC 2217 server the project did not write, serving a pseudo-terminal.
class ThirdPartyServer {
  public:
    virtual ~ThirdPartyServer() = default;
    virtual bool Start(const std::string& ptyPath, std::string* error) = 0;
    virtual uint16_t Port() const = 0;
    // Ends the server, and with it the client's connection.
    virtual void Stop() = 0;
    // Modem lines it reports, where the server can model them; SetLine returns once
    // the server has reported the change.
    virtual bool CanModelLines() const = 0;
    virtual void SetLine(const std::string& line, bool high) = 0;
    virtual const char* Name() const = 0;
};

class PyserialServer : public ThirdPartyServer {
  public:
    bool Start(const std::string& ptyPath, std::string* error) override {
        if (!m_process.Start({"/usr/bin/python3", POSBENCH_PYSERIAL_SERVER, ptyPath})) {
            *error = "cannot start /usr/bin/python3";
            return false;
        }
        const auto line = m_process.ReadLine(10'000);
        if (!line || line->rfind("PORT ", 0) != 0) {
            *error = "pyserial server did not start: " + line.value_or("(no output)");
            return false;
        }
        m_port = static_cast<uint16_t>(std::stoi(line->substr(5)));
        return true;
    }
    uint16_t Port() const override { return m_port; }
    void Stop() override { m_process.Stop(); }
    bool CanModelLines() const override { return true; }
    // Returns once the server has sent its notice of the change.
    void SetLine(const std::string& line, bool high) override {
        while (m_process.ReadLine(0)) {
        }
        m_process.Send(line + (high ? " 1" : " 0"));
        m_process.WaitForLine("NOTIFY_MODEMSTATE", 5000);
    }
    void Drop() { m_process.Send("drop"); }
    bool WaitForLog(const std::string& text, int timeoutMs) {
        return m_process.WaitForLine(text, timeoutMs);
    }
    const char* Name() const override { return "pyserial"; }

  private:
    ChildProcess m_process;
    uint16_t m_port = 0;
};

class Ser2netServer : public ThirdPartyServer {
  public:
    explicit Ser2netServer(std::string dir) : m_dir(std::move(dir)) {}
    bool Start(const std::string& ptyPath, std::string* error) override {
        // The free port may be taken between the check and the start: try a few.
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_port = FreeLoopbackPort();
            const std::string config = m_dir + "/ser2net.yaml";
            std::ofstream(config) << "%YAML 1.1\n---\nconnection: &test\n"
                                  << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << m_port << "\n"
                                  << "  connector: serialdev," << ptyPath << ",9600n81,local\n";
            // timeout bounds its life should the test die before it stops the server.
            if (!m_process.Start({"/usr/bin/timeout", "300", "/usr/sbin/ser2net", "-n", "-c",
                                  config, "-P", m_dir + "/ser2net.pid"})) {
                *error = "cannot start ser2net";
                return false;
            }
            for (int i = 0; i < 100; ++i) {
                if (Accepts(m_port)) return true;
                ::usleep(50'000);
            }
            m_process.Stop();
        }
        *error = "ser2net did not listen";
        return false;
    }
    uint16_t Port() const override { return m_port; }
    void Stop() override { m_process.Stop(); }
    bool CanModelLines() const override { return false; }
    void SetLine(const std::string&, bool) override {}
    const char* Name() const override { return "ser2net"; }

  private:
    std::string m_dir;
    ChildProcess m_process;
    uint16_t m_port = 0;
};

// A server that accepts one client and then runs a script on the raw connection.
class ScriptedServer {
  public:
    using Script = std::function<void(int client)>;
    explicit ScriptedServer(Script script) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, script = std::move(script)] {
            pollfd watched{m_listener, POLLIN, 0};
            if (::poll(&watched, 1, 10'000) <= 0) return;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            script(client);
            ::close(client);
        });
    }
    ~ScriptedServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    uint16_t Port() const { return m_port; }

  private:
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

}  // namespace posbench::comm::testing
