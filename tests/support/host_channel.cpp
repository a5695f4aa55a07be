/*
 * Sends one numbered request to the console and blocks until a line with the same number comes
 * back, skipping all other input.
 */
#include "tests/support/host_channel.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace posbench::kernel {

HostAnswer AskHost(const std::string& command) {
    static int next = 0;
    static bool quiet = false;
    if (!quiet) {
        // The console would echo the host's answers back into the log.
        termios modes{};
        // Fails when standard input is no terminal; there is then no echo to turn off.
        if (tcgetattr(STDIN_FILENO, &modes) == 0) {
            modes.c_lflag &= ~(ECHO | ECHONL);
            tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        }
        quiet = true;
    }
    const std::string id = std::to_string(++next);
    // Empties cout first so that earlier output stays ahead of the request, which goes through
    // stdio.
    std::cout << std::flush;
    std::printf("@@posbench %s %s\n", id.c_str(), command.c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        for (const char* kind : {"@@ok ", "@@fail "}) {
            const std::string head = kind + id;
            // The marker may stand anywhere in the line, so console output in front of it does no
            // harm.
            const std::size_t at = line.find(head);
            if (at == std::string::npos) continue;
            std::string text = line.substr(at + head.size());
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
            // The third character tells "@@ok " from "@@fail ".
            return {kind[2] == 'o', text};
        }
    }
    return {false, "the console closed"};
}

}  // namespace posbench::kernel
