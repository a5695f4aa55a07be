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

// A TCP port on 127.0.0.1 that was free a moment ago.
inline uint16_t FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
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
        const int started = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
        if (started != 0) pid_ = -1;
        return started == 0;
    }
    ~ChildProcess() { Stop(); }

    // The next line of its output within timeoutMs, without the newline.
    std::optional<std::string> ReadLine(int timeoutMs) {
        for (;;) {
            const size_t newline = buffered_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffered_.substr(0, newline);
                buffered_.erase(0, newline + 1);
                return line;
            }
            pollfd watched{output_, POLLIN, 0};
            if (::poll(&watched, 1, timeoutMs) <= 0) return std::nullopt;
            char more[4096];
            const ssize_t n = ::read(output_, more, sizeof more);
            if (n <= 0) return std::nullopt;
            buffered_.append(more, static_cast<size_t>(n));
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
    bool Send(const std::string& line) { return WriteAll(input_, line + "\n"); }
    void Stop() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            for (int i = 0; i < 100 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
                ::usleep(20'000);
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
        }
        if (output_ >= 0) ::close(output_);
        output_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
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
        if (!process_.Start({"/usr/bin/python3", POSBENCH_PYSERIAL_SERVER, ptyPath})) {
            *error = "cannot start /usr/bin/python3";
            return false;
        }
        const auto line = process_.ReadLine(10'000);
        if (!line || line->rfind("PORT ", 0) != 0) {
            *error = "pyserial server did not start: " + line.value_or("(no output)");
            return false;
        }
        port_ = static_cast<uint16_t>(std::stoi(line->substr(5)));
        return true;
    }
    uint16_t Port() const override { return port_; }
    void Stop() override { process_.Stop(); }
    bool CanModelLines() const override { return true; }
    // Returns once the server has sent its notice of the change.
    void SetLine(const std::string& line, bool high) override {
        while (process_.ReadLine(0)) {
        }
        process_.Send(line + (high ? " 1" : " 0"));
        process_.WaitForLine("NOTIFY_MODEMSTATE", 5000);
    }
    void Drop() { process_.Send("drop"); }
    bool WaitForLog(const std::string& text, int timeoutMs) {
        return process_.WaitForLine(text, timeoutMs);
    }
    const char* Name() const override { return "pyserial"; }

  private:
    ChildProcess process_;
    uint16_t port_ = 0;
};

class Ser2netServer : public ThirdPartyServer {
  public:
    explicit Ser2netServer(std::string dir) : dir_(std::move(dir)) {}
    bool Start(const std::string& ptyPath, std::string* error) override {
        // The free port may be taken between the check and the start: try a few.
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreeLoopbackPort();
            const std::string config = dir_ + "/ser2net.yaml";
            std::ofstream(config) << "%YAML 1.1\n---\nconnection: &test\n"
                                  << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << port_ << "\n"
                                  << "  connector: serialdev," << ptyPath << ",9600n81,local\n";
            // timeout bounds its life should the test die before it stops the server.
            if (!process_.Start({"/usr/bin/timeout", "300", "/usr/sbin/ser2net", "-n", "-c", config,
                                 "-P", dir_ + "/ser2net.pid"})) {
                *error = "cannot start ser2net";
                return false;
            }
            for (int i = 0; i < 100; ++i) {
                if (Accepts(port_)) return true;
                ::usleep(50'000);
            }
            process_.Stop();
        }
        *error = "ser2net did not listen";
        return false;
    }
    uint16_t Port() const override { return port_; }
    void Stop() override { process_.Stop(); }
    bool CanModelLines() const override { return false; }
    void SetLine(const std::string&, bool) override {}
    const char* Name() const override { return "ser2net"; }

  private:
    std::string dir_;
    ChildProcess process_;
    uint16_t port_ = 0;
};

// A server that accepts one client and then runs a script on the raw connection.
class ScriptedServer {
  public:
    using Script = std::function<void(int client)>;
    explicit ScriptedServer(Script script) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, script = std::move(script)] {
            pollfd watched{listener_, POLLIN, 0};
            if (::poll(&watched, 1, 10'000) <= 0) return;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            script(client);
            ::close(client);
        });
    }
    ~ScriptedServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    uint16_t Port() const { return port_; }

  private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace posbench::comm::testing
