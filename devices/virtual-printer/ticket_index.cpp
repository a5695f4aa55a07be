/*
 * Keeps the newest tickets in memory and writes the whole page again on each Add. The new ticket
 * is numbered, its log cut to the limit and the oldest ticket pushed out if there are too many;
 * then the page goes to a partial file, which is renamed only after it was written without error.
 * Log lines, reasons and image names pass through EscapeHtml on the way.
 */
#include "devices/virtual-printer/ticket_index.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace posbench::vprinter {
namespace {
constexpr const char* kHead =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"refresh\" content=\"2\">\n<title>virtual printer tickets</title>\n"
    "<style>body{font-family:sans-serif;background:#ddd}"
    "section{display:flex;gap:16px;margin:16px 0;align-items:flex-start}"
    "img{background:#fff;box-shadow:0 1px 4px #888}"
    "pre{font-size:12px;background:#fff;padding:8px;overflow:auto;max-height:90vh}</style>\n"
    "</head><body>\n";
}  // namespace

// A single pass over the input keeps the ampersands of new entities from being escaped again: a<b
// gives a&lt;b. Bytes of multi-byte UTF-8 characters match no case and pass unchanged.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool TicketIndex::Add(const std::string& imageName, const std::string& why,
                      const std::vector<std::string>& log, std::string* error) {
    // The ticket is counted and stored before any writing, so one whose page failed can still
    // appear when a later Add succeeds.
    Ticket ticket{++m_count, imageName, why, log, 0};
    if (ticket.log.size() > kMaxLogLines) {
        // The excess must be taken before the resize: 2500 lines keep the first 2000 and record
        // 500 as dropped.
        ticket.dropped = ticket.log.size() - kMaxLogLines;
        ticket.log.resize(kMaxLogLines);
    }
    m_tickets.push_back(std::move(ticket));
    // One Add brings one ticket, so removing one is enough. After 101 tickets the heading says
    // 101, while the sections run from 101 down to 2.
    if (m_tickets.size() > kMaxTickets) m_tickets.erase(m_tickets.begin());

    // Written beside the page and renamed over it, so a browser never reads half a page.
    const std::string path = m_outDir + "/tickets.html";
    const std::string partial = path + ".part";
    auto fail = [&](const std::string& what, int why) {
        if (error) *error = "cannot write " + what + ": " + std::strerror(why);
        return false;
    };
    std::ofstream page(partial, std::ios::binary | std::ios::trunc);
    if (!page.is_open()) return fail(partial, errno);
    page << kHead << "<h1>" << m_count << " ticket" << (m_count == 1 ? "" : "s")
         << ", newest first</h1>\n";
    for (size_t i = m_tickets.size(); i-- > 0;) {
        const Ticket& t = m_tickets[i];
        page << "<section><div><h2>ticket " << t.number << " (" << EscapeHtml(t.why) << ")</h2>"
             << "<img src=\"" << EscapeHtml(t.imageName) << "\" alt=\"ticket " << t.number
             << "\"></div>\n<pre>";
        for (const std::string& line : t.log) page << EscapeHtml(line) << '\n';
        if (t.dropped > 0) page << "... and " << t.dropped << " more lines\n";
        page << "</pre></section>\n";
    }
    page << "</body></html>\n";
    // Closing flushes what is still buffered, so a write error may show only now; the check and
    // the rename have to come after it.
    page.close();
    if (!page) return fail(partial, errno);
    if (std::rename(partial.c_str(), path.c_str()) != 0) return fail(path, errno);
    return true;
}

}  // namespace posbench::vprinter
