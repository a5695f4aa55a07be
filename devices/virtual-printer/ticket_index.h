#pragma once
// tickets.html in the output folder: every ticket of the run, newest first, its image
// beside its command log. The page reloads itself, so a browser kept open on it shows
// each new ticket as it comes.
#include <string>
#include <vector>

namespace posbench::vprinter {

class TicketIndex {
  public:
    // The log lines a ticket keeps for the page; the rest are counted.
    static constexpr size_t kMaxLogLines = 2000;
    // The page shows this many newest tickets; older ones stay as files only.
    static constexpr size_t kMaxTickets = 100;

    explicit TicketIndex(std::string outDir) : m_outDir(std::move(outDir)) {}

    // Adds a ticket (its image file name inside the folder and its log lines) and
    // rewrites the page; false when the page could not be written, *error then saying
    // why in the system's words.
    bool Add(const std::string& imageName, const std::string& why,
             const std::vector<std::string>& log, std::string* error = nullptr);

  private:
    struct Ticket {
        size_t number;
        std::string imageName;
        std::string why;
        std::vector<std::string> log;
        size_t dropped = 0;
    };
    std::string m_outDir;
    std::vector<Ticket> m_tickets;
    size_t m_count = 0;
};

// Text made safe for HTML: & < > " and ' as entities.
std::string EscapeHtml(const std::string& text);

}  // namespace posbench::vprinter
