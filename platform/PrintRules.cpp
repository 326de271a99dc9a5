/*
 * Implements the printing rules as functions over plain text and numbers, keeping no state between
 * calls. lpDestination takes the settings in lp's order and hands each lpoptions file to
 * lpoptionsDefault, which strips comments, trims each line and compares its first word case-blind.
 * a4Margins filters entries with isA4 and keeps the widest margins. jobFate maps a job state and a
 * document count to a fate.
 */
#include "platform/PrintRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A destination's queue: the name before an instance's "/".
std::string queueOf(std::string_view dest) { return std::string(dest.substr(0, dest.find('/'))); }

// One line of a libcups configuration file without its comment: "#" starts
// one, "\#" is a "#".
std::string withoutComment(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // "\#" yields a literal "#" and skips both characters. A backslash before anything else is
        // kept as it is, so "Default a\#b # x" gives "Default a#b ".
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
            out += '#';
            ++i;
        } else if (line[i] == '#') {
            break;
        } else {
            out += line[i];
        }
    }
    return out;
}

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string lpoptionsDefault(std::string_view text) {
    // Bounded by the text: one pass over its lines.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line = withoutComment(text.substr(0, end));
        // A last line without "\n" gets npos from find, so substr takes the rest of the text and
        // the loop ends after it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string_view l = trim(line);
        const auto space = std::find_if(l.begin(), l.end(), blank);
        const std::string_view key = l.substr(0, static_cast<std::size_t>(space - l.begin()));
        // A line holding only "Default" has an empty value and is skipped, so a later Default line
        // can still count.
        const std::string_view value = trim(l.substr(key.size()));
        if (!sameWord(key, "Default") || value.empty()) continue;
        // The first one that has a value counts, options after the name.
        const auto after = std::find_if(value.begin(), value.end(), blank);
        // Given "default office/duplex sides=two-sided", the value's first word is
        // "office/duplex", and queueOf returns "office".
        return queueOf(value.substr(0, static_cast<std::size_t>(after - value.begin())));
    }
    return {};
}

LpDestination lpDestination(const LpSettings& s) {
    using From = LpDestination::From;
    // An LPDEST set to "" returns an empty queue from Lpdest and does not fall through to PRINTER.
    if (s.lpdest) return {From::Lpdest, queueOf(*s.lpdest)};
    // A PRINTER set to "lp" is passed over as if it were unset.
    if (s.printer && *s.printer != "lp") return {From::Printer, queueOf(*s.printer)};
    if (s.userOptions) {
        std::string q = lpoptionsDefault(*s.userOptions);
        if (!q.empty()) return {From::UserOptions, std::move(q)};
    }
    if (s.systemOptions) {
        std::string q = lpoptionsDefault(*s.systemOptions);
        if (!q.empty()) return {From::SystemOptions, std::move(q)};
    }
    return {From::Scheduler, {}};
}

bool isLocalScheduler(const std::string& server) {
    return server == "localhost" || server.rfind("/run/cups/", 0) == 0 ||
           server.rfind("/var/run/cups/", 0) == 0;
}

bool isA4(int width, int height) {
    // Allows 1 mm either way, so 20990 x 29700 passes. A landscape 29700 x 21000 does not, because
    // width and height are not swapped.
    return std::abs(width - 21000) <= 100 && std::abs(height - 29700) <= 100;
}

MediaMargins a4Margins(const std::vector<MediaEntry>& database,
                       const std::vector<MediaEntry>& defaults,
                       const MediaMargins& widestSupported) {
    const auto sum = [](const MediaMargins& m) {
        // Summed in long long so that four large ints cannot overflow.
        return static_cast<long long>(m.left) + m.top + m.right + m.bottom;
    };
    // Defaults are searched only when the database has no A4 entry at all. On equal sums the
    // earlier entry stays, because the comparison is strict.
    for (const std::vector<MediaEntry>* entries : {&database, &defaults}) {
        const MediaMargins* best = nullptr;
        for (const MediaEntry& e : *entries)
            if (isA4(e.width, e.height) && (!best || sum(e.margins) > sum(*best))) best = &e.margins;
        if (best) return *best;
    }
    return widestSupported;
}

JobFate jobFate(int state, int documents) {
    switch (state) {
    case 3:  // pending
    case 4:  // held
    case 5:  // processing
    case 6:  // stopped
        // A live job whose document has not arrived is Waiting, and one that has it is Taken.
        return documents > 0 ? JobFate::Taken : JobFate::Waiting;
    case 7:  // canceled
    case 8:  // aborted
        return JobFate::Ended;
    case 9:  // completed
        return JobFate::Taken;
    // States 0 to 2, and any above 9, give Unknown.
    default: return JobFate::Unknown;
    }
}

}  // namespace platform
