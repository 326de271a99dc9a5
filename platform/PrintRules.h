// The rules of printing that need no scheduler, as plain data in and out:
// which destination `lp` would choose, whether a server is the local
// scheduler, which A4 entry a printer offers, what a job's state means.
// Plain C++: platform/CupsPrinters.cpp reads the settings and the
// scheduler's answers and asks these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- The destination `lp` would choose ---------------------------------

// What lp reads to choose a destination when none is given. A variable
// that is set (even empty) is a value; a file that could not be read is
// nullopt.
struct LpSettings {
    std::optional<std::string> lpdest;   // LPDEST
    std::optional<std::string> printer;  // PRINTER
    std::optional<std::string> userOptions;    // ~/.cups/lpoptions
    std::optional<std::string> systemOptions;  // $CUPS_SERVERROOT/lpoptions
};

struct LpDestination {
    enum class From { Lpdest, Printer, UserOptions, SystemOptions, Scheduler };
    From from = From::Scheduler;
    // The queue (an instance's "/name" dropped); "" with From::Scheduler:
    // the scheduler's default is asked. "" from a variable: the variable
    // names no queue, and lp refuses.
    std::string queue;
};

// As lp chooses: LPDEST when it is set; else PRINTER when it is set and
// not "lp"; else the first "Default" line of the user's lpoptions that
// names a queue, else that of the system's; else the scheduler's default.
// A variable's value is taken whole (blanks included), up to a "/".
LpDestination lpDestination(const LpSettings& settings);

// The queue the first "Default" line of an lpoptions file names, as
// libcups reads the file (keywords in any case, "#" comments, blanks
// around); "" when it names none.
std::string lpoptionsDefault(std::string_view text);

// ---- The scheduler -----------------------------------------------------

// The local scheduler libcups falls back to (localhost, or its socket in
// the system's run folder), as opposed to a print server someone named.
bool isLocalScheduler(const std::string& server);

// ---- The printable area of A4 ------------------------------------------

// Margins in hundredths of a millimetre.
struct MediaMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const MediaMargins&) const = default;
};

// One entry of a printer's media: the sheet in hundredths of a millimetre
// and its margins.
struct MediaEntry {
    int width = 0;
    int height = 0;
    MediaMargins margins;
};

// Whether a sheet is A4 (a PPD's 595 x 842 points is 209.9 x 297.0 mm).
bool isA4(int width, int height);

// The printable area of A4 a printer offers: among the A4 entries of its
// media database, else of its default media, the one with the widest
// margins (a bordered A4 before a borderless one, so nothing is cut);
// without any A4 entry, the widest margins it supports.
MediaMargins a4Margins(const std::vector<MediaEntry>& database,
                       const std::vector<MediaEntry>& defaults,
                       const MediaMargins& widestSupported);

// ---- What a job's state means ------------------------------------------

// What became of a job, told by the scheduler's job-state (IPP's numbers:
// 3 pending, 4 held, 5 processing, 6 stopped, 7 canceled, 8 aborted,
// 9 completed) and its number of documents.
enum class JobFate {
    Unknown,  // no state, or one IPP does not define
    Taken,    // the document is on the scheduler: it prints or has printed
    Waiting,  // the job is there without its document
    Ended,    // cancelled or aborted: it will never print
};
JobFate jobFate(int state, int documents);
// The job has printed (completed).
inline bool jobCompleted(int state) { return state == 9; }

}  // namespace platform
