#include "platform/CupsPrinters.h"

#include "platform/PrintRules.h"

#include <cups/cups.h>
#include <pwd.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace platform {

namespace {

using std::chrono::milliseconds;

// libcups asks this for a password instead of reading one from a terminal;
// none is given, so a printer that wants one fails at once.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

int msLeft(Clock::time_point deadline) {
    const auto ms = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 24 * 3600 * 1000));
}

// libcups keeps its settings per thread: the worker takes those of the
// thread that asks.
struct Settings {
    std::string server;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    std::string user;

    static Settings ofThisThread() {
        return {cupsServer(), ippPort(), cupsEncryption(), cupsUser()};
    }
    void apply() const {
        cupsSetServer(server.c_str());
        ippSetPort(port);
        cupsSetEncryption(encryption);
        cupsSetUser(user.c_str());
        cupsSetPasswordCB2(&noPassword, nullptr);
    }
    // The server as it was named: with its port, unless it is a socket.
    std::string shown() const {
        return !server.empty() && server.front() == '/' ? server
                                                        : server + ":" + std::to_string(port);
    }
    bool encryptionRequired() const {
        return encryption == HTTP_ENCRYPTION_REQUIRED || encryption == HTTP_ENCRYPTION_ALWAYS;
    }
};

struct IppDeleter {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

bool succeeded(ipp_status_t s) { return s <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Why the scheduler refused, from its status code.
PrintFailure refusal(ipp_status_t status, const std::string& printer) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return printer.empty() ? PrintFailure{PrintProblem::NoPrinters}
                               : PrintFailure{PrintProblem::NoSuchPrinter, printer};
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return {PrintProblem::NotAccepting, printer};
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return {PrintProblem::WantsPassword, printer};
    case IPP_STATUS_ERROR_FORBIDDEN: return {PrintProblem::UserRefused, printer};
    case IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED:
    case IPP_STATUS_ERROR_CUPS_PKI: return {PrintProblem::EncryptionFailed};
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return {PrintProblem::NoPdf, printer};
    // The scheduler's job limits (per user, per printer, in all, quotas)
    // answer "not possible".
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS: return {PrintProblem::NoMoreJobs, printer};
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TEMPORARY: return {PrintProblem::SystemBusy};
    case IPP_STATUS_ERROR_INTERNAL: return {PrintProblem::ConnectionLost};
    default: break;
    }
    if (succeeded(status)) return {PrintProblem::ConnectionLost};
    return {PrintProblem::Refused, {}, static_cast<int>(status)};
}

// An HTTP answer with no IPP answer in it, as the status it stands for.
ipp_status_t statusOfHttp(http_status_t s) {
    switch (s) {
    case HTTP_STATUS_NOT_FOUND: return IPP_STATUS_ERROR_NOT_FOUND;
    case HTTP_STATUS_UNAUTHORIZED: return IPP_STATUS_ERROR_NOT_AUTHENTICATED;
    case HTTP_STATUS_FORBIDDEN: return IPP_STATUS_ERROR_FORBIDDEN;
    case HTTP_STATUS_UPGRADE_REQUIRED: return IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED;
    case HTTP_STATUS_CUPS_PKI_ERROR: return IPP_STATUS_ERROR_CUPS_PKI;
    case HTTP_STATUS_REQUEST_TOO_LARGE: return IPP_STATUS_ERROR_REQUEST_ENTITY;
    case HTTP_STATUS_ERROR: return IPP_STATUS_ERROR_INTERNAL;
    default: return IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    }
}

// One connection to the scheduler, made and used on the worker, with a
// deadline for everything done on it: the waiting thread shuts its socket
// then (LiveSocket), and every wait of libcups on it gives up at it too.
// The requests are the program's own, so that no connection is made that
// this deadline does not bound: a new one after the scheduler closed the
// last (libcups' own would wait 30 s), a second try after a failed send.
class Connection {
public:
    // `printer`: the one the requests are about ("" for the scheduler).
    Connection(LiveSocket& socket, const Settings& settings, Clock::time_point deadline,
               std::string printer = {})
        : socket_(socket), settings_(settings), deadline_(deadline), printer_(std::move(printer)) {
        if (msLeft(deadline_) <= 0) {
            failure_ = {PrintProblem::SystemSilent};
            return;
        }
        // The name lookup: nothing cuts it short; the worker leaves a task
        // stuck here to end alone.
        const std::string port = std::to_string(settings_.port);
        http_addrlist_t* addresses =
            httpAddrGetList(settings_.server.c_str(), AF_UNSPEC, port.c_str());
        if (addresses)
            http_ = httpConnect2(settings_.server.c_str(), settings_.port, addresses, AF_UNSPEC,
                                 settings_.encryption, 1, msLeft(deadline_), nullptr);
        if (!http_) {
            // A refused or missing socket answers at once; only a slow one
            // (or a slow lookup) takes the whole bound. A server that takes
            // the connection but not the encryption asked for is reached.
            if (silent())
                failure_ = {PrintProblem::SystemSilent};
            else if (addresses && settings_.encryptionRequired() && reachable(addresses))
                failure_ = {PrintProblem::EncryptionFailed};
            else if (isLocalScheduler(settings_.server))
                failure_ = {PrintProblem::NoScheduler};
            else
                failure_ = {PrintProblem::ServerUnreachable, settings_.shown()};
        }
        if (addresses) httpAddrFreeList(addresses);
        if (!http_) return;
        keepAttached();
        httpSetTimeout(http_, 0.1, &Connection::stillWaiting, this);
    }
    ~Connection() {
        socket_.detach();
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return http_ != nullptr; }
    // Why the connection or its last request failed.
    const PrintFailure& failure() const { return failure_; }
    // The deadline came before the answer (the socket was shut then).
    bool silent() const { return timedOut_ || Clock::now() >= deadline_; }
    // The last request's document went out whole.
    bool documentSent() const { return documentSent_; }

    // Sends the request (taking it), with the document's bytes when given,
    // and reads the answer: an IPP answer, whatever its status; none when
    // there is none (failure() tells why).
    Ipp ask(ipp_t* request, const std::string& resource, std::FILE* document = nullptr) {
        Ipp req(request);
        documentSent_ = false;
        bool upgraded = false;
        // A second try only after a send that failed before the request went
        // out, a password the library found by itself, or an upgrade.
        for (int round = 0; round < 3; ++round) {
            if (!ready()) return {};
            httpClearFields(http_);
            httpSetField(http_, HTTP_FIELD_AUTHORIZATION, httpGetAuthString(http_));
            httpSetField(http_, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
            httpSetLength(http_, document ? 0 : ippLength(req.get()));
            ippSetState(req.get(), IPP_STATE_IDLE);
            if (httpPost(http_, resource.c_str()) != 0) {
                if (round == 0 && reconnect()) continue;
                return lost();
            }
            ipp_state_t state;
            while ((state = ippWrite(http_, req.get())) != IPP_STATE_DATA)
                if (state == IPP_STATE_ERROR) return lost();
            if (document) {
                if (!sendDocument(document)) return {};
                documentSent_ = true;
            }
            http_status_t status;
            do {
                status = httpUpdate(http_);
            } while (status == HTTP_STATUS_CONTINUE);
            if (status == HTTP_STATUS_OK) {
                Ipp answer(ippNew());
                while ((state = ippRead(http_, answer.get())) != IPP_STATE_DATA)
                    if (state == IPP_STATE_ERROR) return lost();
                return answer;
            }
            if (status == HTTP_STATUS_ERROR || silent()) return lost();
            if (status == HTTP_STATUS_UNAUTHORIZED && round == 0 && !document) {
                // The library may prove who the user is by itself (on the
                // local socket); it asks nobody for a password.
                const bool proved = cupsDoAuthentication(http_, "POST", resource.c_str()) == 0;
                httpFlush(http_);
                if (proved) continue;
            } else if (status == HTTP_STATUS_UPGRADE_REQUIRED && !upgraded && !document) {
                upgraded = true;
                httpFlush(http_);
                if (reconnect() && httpEncryption(http_, HTTP_ENCRYPTION_REQUIRED) == 0) continue;
                failure_ = silent() ? PrintFailure{PrintProblem::SystemSilent}
                                    : PrintFailure{PrintProblem::EncryptionFailed};
                return {};
            } else {
                httpFlush(http_);
            }
            failure_ = refusal(statusOfHttp(status), printer_);
            return {};
        }
        failure_ = {PrintProblem::ConnectionLost};
        return {};
    }

private:
    // Connected, on a new connection if the last answer closed this one,
    // and still in time.
    bool ready() {
        if (!http_) return false;
        if (silent()) {
            failure_ = {PrintProblem::SystemSilent};
            return false;
        }
        if (strcasecmp(httpGetField(http_, HTTP_FIELD_CONNECTION), "close") == 0) {
            if (!reconnect()) return false;
        } else if (httpGetState(http_) != HTTP_STATE_WAITING) {
            httpFlush(http_);  // what is left of the last answer
        }
        keepAttached();
        return true;
    }

    // A new connection to the same server, within what is left.
    bool reconnect() {
        httpClearFields(http_);
        const int ms = msLeft(deadline_);
        if (ms <= 0 || httpReconnect2(http_, ms, nullptr) != 0) {
            lost();
            return false;
        }
        keepAttached();
        return true;
    }

    // The socket the waiting thread shuts is the connection's, whatever
    // socket the connection is on now.
    void keepAttached() {
        const int fd = httpGetFd(http_);
        if (!socket_.holds(fd)) socket_.attach(fd, deadline_);
    }

    bool sendDocument(std::FILE* document) {
        char buffer[32768];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, document)) > 0)
            if (httpWrite2(http_, buffer, got) < 0) {
                lost();
                return false;
            }
        if (std::ferror(document)) {
            failure_ = {PrintProblem::DocumentUnreadable};
            return false;
        }
        // The end of the chunked data.
        if (httpWrite2(http_, "", 0) < 0) {
            lost();
            return false;
        }
        return true;
    }

    Ipp lost() {
        failure_ = silent() ? PrintFailure{PrintProblem::SystemSilent}
                            : PrintFailure{PrintProblem::ConnectionLost};
        return {};
    }

    // The server takes a plain connection (within what is left).
    bool reachable(http_addrlist_t* addresses) const {
        int fd = -1;
        if (!httpAddrConnect2(addresses, &fd, msLeft(deadline_), nullptr)) return false;
        ::close(fd);
        return true;
    }

    static int stillWaiting(http_t*, void* data) {
        auto* self = static_cast<Connection*>(data);
        self->keepAttached();
        if (Clock::now() < self->deadline_) return 1;
        self->timedOut_ = true;
        return 0;
    }

    LiveSocket& socket_;
    const Settings& settings_;
    Clock::time_point deadline_;
    std::string printer_;
    http_t* http_ = nullptr;
    PrintFailure failure_;
    bool timedOut_ = false;
    bool documentSent_ = false;
};

// Runs `step` on fresh connections until the scheduler answers it or the
// deadline comes: a scheduler that refuses connections for a moment (one
// restarting) is tried again. Whether it answered.
template <class Step>
bool onFreshConnection(LiveSocket& socket, const Settings& settings, Clock::time_point deadline,
                       const std::string& printer, Step step) {
    constexpr milliseconds kPause{100};
    for (int i = 0; i < 1000 && Clock::now() < deadline; ++i) {  // bounded either way
        {
            Connection k(socket, settings, deadline, printer);
            if (k.connected() && step(k)) return true;
            if (k.silent()) return false;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(kPause, deadline - Clock::now()));
    }
    return false;
}

std::string printerUri(const std::string& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.c_str());
    return uri;
}

// A request about the user's own jobs.
ipp_t* jobRequest(ipp_op_t op, const std::string& uri, const Settings& settings) {
    ipp_t* q = ippNewRequest(op);
    ippAddString(q, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(q, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 settings.user.c_str());
    return q;
}

void askFor(ipp_t* q, std::initializer_list<const char*> names) {
    const std::vector<const char*> v(names);
    ippAddStrings(q, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(v.size()), nullptr, v.data());
}

int integerOf(ipp_t* answer, const char* name, ipp_tag_t tag, int otherwise) {
    ipp_attribute_t* a = ippFindAttribute(answer, name, tag);
    return a ? ippGetInteger(a, 0) : otherwise;
}

// What the scheduler tells of a job (JobFate), on this connection; the
// state itself in `state`.
JobFate fateOf(Connection& k, const std::string& uri, int job, const Settings& s, int& state) {
    ipp_t* q = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, uri, s);
    ippAddInteger(q, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    askFor(q, {"job-state", "number-of-documents"});
    Ipp answer = k.ask(q, "/jobs/");
    state = answer && succeeded(ippGetStatusCode(answer.get()))
                ? integerOf(answer.get(), "job-state", IPP_TAG_ENUM, 0)
                : 0;
    return jobFate(state, answer ? integerOf(answer.get(), "number-of-documents",
                                             IPP_TAG_INTEGER, 0)
                                 : 0);
}

// Whether the printer's queue is stopped (it takes jobs and keeps them);
// false when the scheduler does not tell.
bool queueStopped(Connection& k, const std::string& printer) {
    ipp_t* q = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = printerUri(printer);
    ippAddString(q, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    askFor(q, {"printer-state"});
    Ipp answer = k.ask(q, "/printers/" + printer);
    return answer && integerOf(answer.get(), "printer-state", IPP_TAG_ENUM, 0) ==
                         IPP_PSTATE_STOPPED;
}

// A mark of this program's own on a job it asks for (a job's UUID, which
// the scheduler keeps), so that a job whose id was lost with its answer
// can be told from every other.
std::string newJobMark() {
    std::random_device random;
    unsigned char b[16];
    for (unsigned char& c : b) c = static_cast<unsigned char>(random());
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // variant
    char text[64];
    std::snprintf(text, sizeof text,
                  "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12],
                  b[13], b[14], b[15]);
    return text;
}

// The user's jobs on the queue that bear this program's mark: what a
// Create-Job whose answer was lost leaves behind. None when the scheduler
// does not answer.
std::optional<std::vector<int>> markedJobs(Connection& k, const std::string& uri,
                                           const std::string& mark, const Settings& s) {
    ipp_t* q = jobRequest(IPP_OP_GET_JOBS, uri, s);
    ippAddBoolean(q, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(q, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    askFor(q, {"job-id", "job-uuid"});
    Ipp answer = k.ask(q, "/");
    if (!answer) return std::nullopt;
    std::vector<int> ours;
    int id = 0;
    bool marked = false;
    const auto close = [&] {
        if (id > 0 && marked) ours.push_back(id);
        id = 0;
        marked = false;
    };
    for (ipp_attribute_t* a = ippFirstAttribute(answer.get()); a;
         a = ippNextAttribute(answer.get())) {
        const char* n = ippGetName(a);
        if (!n || ippGetGroupTag(a) != IPP_TAG_JOB) {
            close();
            continue;
        }
        if (std::strcmp(n, "job-id") == 0) id = ippGetInteger(a, 0);
        const char* v = ippGetString(a, 0, nullptr);
        if (std::strcmp(n, "job-uuid") == 0 && v && mark == v) marked = true;
    }
    close();
    return ours;
}

// Cancels the job. Answered: gone, or ended before it could be (then
// `completed` when it has printed). None when the scheduler did not answer.
std::optional<bool> cancelJob(Connection& k, const std::string& uri, int job, const Settings& s) {
    ipp_t* q = jobRequest(IPP_OP_CANCEL_JOB, uri, s);
    ippAddInteger(q, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    Ipp answer = k.ask(q, "/jobs/");
    if (!answer) return std::nullopt;
    const ipp_status_t st = ippGetStatusCode(answer.get());
    if (st != IPP_STATUS_ERROR_NOT_POSSIBLE) return false;
    // Too late to cancel: the job has ended. Only one that completed printed.
    int state = 0;
    fateOf(k, uri, job, s, state);
    if (state == 0) return std::nullopt;
    return jobCompleted(state);
}

// What lp reads, on this machine, now.
LpSettings lpSettingsNow() {
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto file = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::string text;
        char buffer[4096];
        // An lpoptions file is small; more than 1 MiB of it is not read.
        while (text.size() < (1u << 20) && in.read(buffer, sizeof buffer).gcount() > 0)
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
        return text;
    };
    LpSettings s;
    s.lpdest = variable("LPDEST");
    s.printer = variable("PRINTER");
    // The user's folder: HOME, or the account's when HOME is not set; an
    // empty HOME has none.
    std::string home;
    if (const char* h = std::getenv("HOME"))
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    if (!home.empty()) s.userOptions = file(home + "/.cups/lpoptions");
    const char* root = std::getenv("CUPS_SERVERROOT");
    s.systemOptions = file(std::string(root ? root : "/etc/cups") + "/lpoptions");
    return s;
}

}  // namespace

// One call's share of the bound: what is left of the command in progress,
// or the whole bound for a call on its own. The time the call took is taken
// off the command's (time spent between calls, drawing the report, is not
// a wait for the scheduler).
class CupsPrinterService::Share {
public:
    explicit Share(CupsPrinterService& s)
        : s_(s), start_(Clock::now()),
          end_(start_ + (s.commands_ > 0 ? s.left_ : Clock::duration(s.bound_))) {}
    ~Share() {
        if (s_.commands_ > 0) s_.left_ = std::max(Clock::duration::zero(), end_ - Clock::now());
    }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    Clock::time_point start() const { return start_; }
    Clock::time_point end() const { return end_; }

private:
    CupsPrinterService& s_;
    Clock::time_point start_, end_;
};

CupsPrinterService::CupsPrinterService(std::chrono::milliseconds bound)
    : bound_(bound), worker_(std::make_unique<Worker>()) {}
CupsPrinterService::~CupsPrinterService() = default;
CupsPrinterService::CupsPrinterService(CupsPrinterService&&) noexcept = default;
CupsPrinterService& CupsPrinterService::operator=(CupsPrinterService&&) noexcept = default;

void CupsPrinterService::beginCommand() {
    if (commands_++ == 0) left_ = bound_;
}

void CupsPrinterService::endCommand() {
    if (commands_ > 0) --commands_;
}

PrinterListing CupsPrinterService::listPrinters() {
    Share share(*this);
    const Settings settings = Settings::ofThisThread();
    const LpDestination destination = lpDestination(lpSettingsNow());
    // Filled as the answers come, so that what was read before the bound
    // ran out is kept.
    struct Result {
        std::mutex m;
        PrinterListing l;
    };
    auto result = std::make_shared<Result>();
    const Clock::time_point end = share.end();
    const bool done = worker_->run(end, [result, end, destination, settings](LiveSocket& socket) {
        settings.apply();
        const auto fail = [&result](PrintFailure f, bool listRead) {
            std::lock_guard<std::mutex> lock(result->m);
            (listRead ? result->l.defaultFailure : result->l.failure) = std::move(f);
        };
        Connection c(socket, settings, end);
        if (!c.connected()) {
            // No scheduler at all: a machine without printers.
            if (c.failure().problem != PrintProblem::NoScheduler) fail(c.failure(), false);
            return;
        }
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        askFor(request, {"printer-name"});
        Ipp answer = c.ask(request, "/");
        if (!answer) return fail(c.failure(), false);
        const ipp_status_t status = ippGetStatusCode(answer.get());
        // "Not found": a scheduler with no printer.
        if (!succeeded(status) && status != IPP_STATUS_ERROR_NOT_FOUND)
            return fail(refusal(status, {}), false);
        std::vector<std::string> names;
        for (ipp_attribute_t* a = ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(answer.get(), "printer-name", IPP_TAG_NAME))
            if (const char* n = ippGetString(a, 0, nullptr)) names.emplace_back(n);
        {
            std::lock_guard<std::mutex> lock(result->m);
            result->l.names = std::move(names);
        }
        if (destination.from != LpDestination::From::Scheduler) {
            if (destination.queue.empty())
                return fail({PrintProblem::NoDestination,
                             destination.from == LpDestination::From::Lpdest ? "LPDEST" : "PRINTER"},
                            true);
            std::lock_guard<std::mutex> lock(result->m);
            result->l.defaultName = destination.queue;
            return;
        }
        // The scheduler's default; "not found" is a scheduler with none.
        ipp_t* q = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
        askFor(q, {"printer-name"});
        Ipp d = c.ask(q, "/");
        if (!d) return fail(c.failure(), true);
        const ipp_status_t ds = ippGetStatusCode(d.get());
        if (ds == IPP_STATUS_ERROR_NOT_FOUND) return;
        if (!succeeded(ds)) return fail(refusal(ds, {}), true);
        ipp_attribute_t* n = ippFindAttribute(d.get(), "printer-name", IPP_TAG_NAME);
        const char* name = n ? ippGetString(n, 0, nullptr) : nullptr;
        // An answer with no name is no answer.
        if (!name || !*name) return fail({PrintProblem::ConnectionLost}, true);
        std::lock_guard<std::mutex> lock(result->m);
        result->l.defaultName = name;
    });
    std::lock_guard<std::mutex> lock(result->m);
    PrinterListing l = result->l;
    if (!done && !l.failure && !l.defaultFailure) {
        // What was not read in time: the list, or the default after it.
        const PrintFailure silent{PrintProblem::SystemSilent};
        (l.names.empty() ? l.failure : l.defaultFailure) = silent;
        if (l.failure) l.names.clear();
    }
    return l;
}

std::optional<PrintFailure> CupsPrinterService::a4Margins(const std::string& printer,
                                                          PageMargins& margins) {
    margins = {};
    Share share(*this);
    struct Result {
        std::optional<PrintFailure> failure;
        MediaMargins m;
    };
    auto result = std::make_shared<Result>();
    const Clock::time_point end = share.end();
    const Settings settings = Settings::ofThisThread();
    const bool done = worker_->run(end, [result, end, printer, settings](LiveSocket& socket) {
        settings.apply();
        Connection c(socket, settings, end, printer);
        if (!c.connected()) {
            result->failure = c.failure();
            return;
        }
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        const std::string uri = printerUri(printer);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        askFor(request, {"media-col-database", "media-col-default", "media-left-margin-supported",
                         "media-top-margin-supported", "media-right-margin-supported",
                         "media-bottom-margin-supported"});
        Ipp answer = c.ask(request, "/printers/" + printer);
        if (!answer) {
            result->failure = c.failure();
            return;
        }
        if (!succeeded(ippGetStatusCode(answer.get()))) {
            result->failure = refusal(ippGetStatusCode(answer.get()), printer);
            return;
        }
        const auto entries = [&answer](const char* name) {
            std::vector<MediaEntry> v;
            ipp_attribute_t* a = ippFindAttribute(answer.get(), name, IPP_TAG_BEGIN_COLLECTION);
            for (int i = 0; a && i < ippGetCount(a); ++i) {
                ipp_t* col = ippGetCollection(a, i);
                ipp_attribute_t* size = ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
                if (!size) continue;
                ipp_t* s = ippGetCollection(size, 0);
                MediaEntry e;
                e.width = integerOf(s, "x-dimension", IPP_TAG_INTEGER, 0);
                e.height = integerOf(s, "y-dimension", IPP_TAG_INTEGER, 0);
                const auto margin = [col](const char* n) {
                    return std::max(0, integerOf(col, n, IPP_TAG_INTEGER, 0));
                };
                e.margins = {margin("media-left-margin"), margin("media-top-margin"),
                             margin("media-right-margin"), margin("media-bottom-margin")};
                v.push_back(e);
            }
            return v;
        };
        const auto widest = [&answer](const char* name) {
            int v = 0;
            ipp_attribute_t* a = ippFindAttribute(answer.get(), name, IPP_TAG_INTEGER);
            for (int i = 0; a && i < ippGetCount(a); ++i) v = std::max(v, ippGetInteger(a, i));
            return v;
        };
        result->m = platform::a4Margins(
            entries("media-col-database"), entries("media-col-default"),
            {widest("media-left-margin-supported"), widest("media-top-margin-supported"),
             widest("media-right-margin-supported"), widest("media-bottom-margin-supported")});
    });
    if (!done) return PrintFailure{PrintProblem::SystemSilent};
    if (result->failure) return result->failure;
    margins.left = result->m.left / 1000.0;
    margins.top = result->m.top / 1000.0;
    margins.right = result->m.right / 1000.0;
    margins.bottom = result->m.bottom / 1000.0;
    return std::nullopt;
}

PrintOutcome CupsPrinterService::submitPdf(const std::string& printer, const std::string& path,
                                           const std::string& title) {
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "rb"), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    const auto notPrinted = [&printer](const PrintFailure& f) {
        PrintOutcome o = PrintOutcome::notPrinted(reasonText(f));
        o.printer = printer;
        return o;
    };
    if (!file) return notPrinted({PrintProblem::DocumentUnreadable});
    Share share(*this);
    // The job must be whole on the scheduler by `sendBy`; the rest of the
    // bound is kept for learning what became of it, or for cancelling it,
    // on a fresh connection.
    const Clock::duration reserve =
        std::min<Clock::duration>((share.end() - share.start()) / 2, bound_ * kJobReservePercent / 100);
    const Clock::time_point end = share.end();
    const Clock::time_point sendBy = end - reserve;
    const Settings settings = Settings::ofThisThread();
    const std::string mark = newJobMark();
    struct Result {
        PrintOutcome outcome;
        std::atomic<bool> sent{false};  // the document went out whole
    };
    auto result = std::make_shared<Result>();
    result->outcome.printer = printer;
    const bool done = worker_->run(end, [=](LiveSocket& socket) {
        settings.apply();
        PrintOutcome& out = result->outcome;
        const auto fail = [&out](const PrintFailure& f) {
            out.kind = PrintOutcome::Kind::NotPrinted;
            out.reason = reasonText(f);
        };
        const std::string uri = printerUri(printer);
        const std::string resource = "/printers/" + printer;
        int job = 0;
        bool whole = false;  // the document went out whole, with no verdict on it
        PrintFailure failure;
        {
            Connection c(socket, settings, sendBy, printer);
            if (!c.connected()) return fail(c.failure());
            ipp_t* request = jobRequest(IPP_OP_CREATE_JOB, uri, settings);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                         title.c_str());
            ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, mark.c_str());
            ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr,
                         "iso_a4_210x297mm");
            ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_ENUM, "orientation-requested",
                          IPP_ORIENT_PORTRAIT);
            ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "none");
            Ipp created = c.ask(request, resource);
            // A refusal made no job.
            if (created && !succeeded(ippGetStatusCode(created.get())))
                return fail(refusal(ippGetStatusCode(created.get()), printer));
            job = created ? integerOf(created.get(), "job-id", IPP_TAG_INTEGER, 0) : 0;
            failure = created ? PrintFailure{PrintProblem::ConnectionLost} : c.failure();
            if (job > 0) {
                ipp_t* send = jobRequest(IPP_OP_SEND_DOCUMENT, uri, settings);
                ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
                ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                             title.c_str());
                ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format",
                             nullptr, CUPS_FORMAT_PDF);
                ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
                Ipp answer = c.ask(send, resource, file.get());
                whole = c.documentSent();
                result->sent = whole;
                if (answer && succeeded(ippGetStatusCode(answer.get()))) {
                    out.queueStopped = queueStopped(c, printer);
                    return;  // printed
                }
                // A refusal of the whole document is a verdict too.
                failure = answer ? refusal(ippGetStatusCode(answer.get()), printer) : c.failure();
                if (answer) whole = false;
            }
        }
        // The connection it was sent on is in an unknown state: what is
        // left is done on fresh ones, while the bound leaves time.
        if (job <= 0) {
            // The answer to Create-Job was lost: a job of ours may wait for
            // its document; only one with this print's mark is ours.
            onFreshConnection(socket, settings, end, printer, [&](Connection& k) {
                const auto ours = markedJobs(k, uri, mark, settings);
                if (!ours) return false;
                for (int id : *ours) cancelJob(k, uri, id, settings);
                return true;
            });
            return fail(failure);
        }
        if (whole) {
            // Sent whole, the answer lost: the scheduler tells whether it
            // has the document. A job still waiting for it will not get it.
            JobFate f = JobFate::Unknown;
            onFreshConnection(socket, settings, end, printer, [&](Connection& k) {
                int state = 0;
                f = fateOf(k, uri, job, settings, state);
                if (f == JobFate::Taken) out.queueStopped = queueStopped(k, printer);
                return f != JobFate::Unknown;
            });
            if (f == JobFate::Taken) return;  // printed
            if (f == JobFate::Unknown) {
                out.kind = PrintOutcome::Kind::MayHaveBeenPrinted;
                return;
            }
        }
        // A job not taken whole must not print a part of the report later,
        // nor stay behind waiting for the rest.
        bool completed = false;
        onFreshConnection(socket, settings, end, printer, [&](Connection& k) {
            const std::optional<bool> c = cancelJob(k, uri, job, settings);
            if (c) completed = *c;
            return c.has_value();
        });
        if (!completed) fail(failure);
    });
    // Left behind after the document went out whole: what became of it is
    // not known.
    if (!done) {
        if (!result->sent) return notPrinted({PrintProblem::SystemSilent});
        PrintOutcome o;
        o.kind = PrintOutcome::Kind::MayHaveBeenPrinted;
        o.printer = printer;
        return o;
    }
    return result->outcome;
}

}  // namespace platform
