// One HTTP exchange over libcurl (easy interface, one handle per session so connections are
// reused). Threads: Perform on one thread at a time; Cancel from any thread.
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "HttpClient.h"
#include "HttpSession.h"
#include "HttpUtil.h"
#include "Str.h"

namespace {
using TClock = std::chrono::steady_clock;

// curl_global_init must run once per process before any handle is made; call_once makes concurrent
// constructors wait until that one call has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets a unique_ptr own the request header list, so the list is freed when Perform returns or
// throws.
struct TSlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TSlist = std::unique_ptr<curl_slist, TSlistDeleter>;
} // namespace

struct THttpSession::TImpl {
    CURL* Curl = nullptr;
    std::mutex Lock; // serialises Cancel with the start and end of Perform
    // True only between Begin and End, so Cancel raises Cancelled only while curl_easy_perform
    // runs.
    bool Running = false;
    // Written by Cancel on another thread and read by ProgressCb on the performing thread, hence
    // atomic.
    std::atomic<bool> Cancelled{false};
    // Set by Cancel or by a failed Perform; the next Setup consumes it and asks libcurl for a new
    // connection.
    std::atomic<bool> FreshConnection{false};

    // State of the running exchange, touched only by the thread running Perform.
    TExchangeSink* Sink = nullptr;
    // The header lines of the current answer, gathered until its blank line.
    std::string Headers;
    // Set when a sink callback returned false; Perform then treats libcurl's resulting write error
    // as a normal end.
    bool SinkStopped = false;
    bool TimedOut = false;
    // Time of the last header or body bytes; ProgressCb measures idleness from it.
    TClock::time_point LastData;
    int ReadTimeoutMs = 30000;

    static size_t HeaderCb(char* AData, size_t ASize, size_t ACount, void* AUser);
    static size_t WriteCb(char* AData, size_t ASize, size_t ACount, void* AUser);
    static int ProgressCb(void* AUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void Setup(const TExchange& AExchange, curl_slist* AHeaders, char* AErrorBuffer);
    void Begin();
    void End();
};

// libcurl passes one header line per call, with its line end. Returning 0 instead of n makes
// libcurl abort the transfer.
size_t THttpSession::TImpl::HeaderCb(char* AData, size_t ASize, size_t ACount, void* AUser) {
    auto* self = static_cast<TImpl*>(AUser);
    size_t n = ASize * ACount;
    std::string line(AData, n);
    self->LastData = TClock::now();
    // Each status line starts a new block, so an interim answer is dropped: "HTTP/1.1 100
    // Continue" and its blank line never reach the sink, and the following "HTTP/1.1 200 OK"
    // clears Headers again.
    if (line.rfind("HTTP/", 0) == 0) self->Headers.clear(); // a new answer (after 1xx)
    self->Headers += line;
    bool blockEnd = line == "\r\n" || line == "\n";
    if (blockEnd && StatusCodeOf(self->Headers) / 100 != 1) {
        // Drops the final empty line, so the sink gets only status and field lines, each with its
        // own line end.
        self->Headers.resize(self->Headers.size() - line.size());
        if (!self->Sink->OnHeaders(self->Headers)) {
            self->SinkStopped = true;
            return 0;
        }
    }
    return n;
}

// Hands each body piece to the sink unchanged; returning 0 makes libcurl stop with a write error.
size_t THttpSession::TImpl::WriteCb(char* AData, size_t ASize, size_t ACount, void* AUser) {
    auto* self = static_cast<TImpl*>(AUser);
    size_t n = ASize * ACount;
    self->LastData = TClock::now();
    if (!self->Sink->OnBody(AData, n)) {
        self->SinkStopped = true;
        return 0;
    }
    return n;
}

// Called by libcurl at least once a second while a transfer runs: breaks the transfer when
// Cancel was called or when no byte arrived for the read timeout.
int THttpSession::TImpl::ProgressCb(void* AUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<TImpl*>(AUser);
    // A cancelled transfer is broken before the sink is called again; a non-zero return makes
    // libcurl abort.
    if (self->Cancelled) return 1;
    self->Sink->OnIdle();
    auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - self->LastData);
    // With ReadTimeoutMs 30000, 30001 ms without a byte breaks the transfer; LastData is set just
    // before the exchange starts, so connecting counts toward this wait.
    if (idle.count() > self->ReadTimeoutMs) {
        self->TimedOut = true;
        return 1;
    }
    return 0;
}

void THttpSession::TImpl::Setup(const TExchange& AExchange, curl_slist* AHeaders, char* AErrorBuffer) {
    // The reset clears every option of the previous exchange while keeping the handle's connection
    // cache, so every option is set again here.
    curl_easy_reset(Curl);
    curl_easy_setopt(Curl, CURLOPT_URL, AExchange.Url.c_str());
    curl_easy_setopt(Curl, CURLOPT_NOBODY, AExchange.Method == "HEAD" ? 1L : 0L);
    if (AExchange.Method == "GET") curl_easy_setopt(Curl, CURLOPT_HTTPGET, 1L);
    // The header list and error buffer must stay alive until curl_easy_perform returns; Perform
    // owns both.
    curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, AHeaders);
    // libcurl never follows a redirect here; each hop is a separate exchange.
    curl_easy_setopt(Curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(Curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(Curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(Curl, CURLOPT_USERAGENT, "xingmu-setup");
    // Keeps libcurl from using signals for its timeouts, since Perform may run on any thread.
    curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(AExchange.ConnectTimeoutMs));
    // The body reaches WriteCb in pieces of at most 100 KiB.
    curl_easy_setopt(Curl, CURLOPT_BUFFERSIZE, 100L * 1024L);
    curl_easy_setopt(Curl, CURLOPT_ERRORBUFFER, AErrorBuffer);
    curl_easy_setopt(Curl, CURLOPT_HEADERFUNCTION, &TImpl::HeaderCb);
    curl_easy_setopt(Curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(Curl, CURLOPT_WRITEFUNCTION, &TImpl::WriteCb);
    curl_easy_setopt(Curl, CURLOPT_WRITEDATA, this);
    // Without progress callbacks ProgressCb never runs, and neither Cancel nor the read timeout
    // could break a transfer.
    curl_easy_setopt(Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(Curl, CURLOPT_XFERINFOFUNCTION, &TImpl::ProgressCb);
    curl_easy_setopt(Curl, CURLOPT_XFERINFODATA, this);
    // exchange clears the flag, so only the one exchange after a Cancel or failure forces a new
    // connection.
    if (FreshConnection.exchange(false)) curl_easy_setopt(Curl, CURLOPT_FRESH_CONNECT, 1L);
}

// Clearing Cancelled under the lock means a Cancel from before this exchange does not break it,
// while one arriving later sees Running and is honoured.
void THttpSession::TImpl::Begin() {
    std::lock_guard<std::mutex> guard(Lock);
    Running = true;
    Cancelled = false;
}

void THttpSession::TImpl::End() {
    std::lock_guard<std::mutex> guard(Lock);
    Running = false;
}

// A failed curl_easy_init leaves Curl null, and every Perform then raises.
THttpSession::THttpSession() : FImpl(std::make_unique<TImpl>()) {
    GlobalInit();
    FImpl->Curl = curl_easy_init();
}

THttpSession::~THttpSession() {
    if (FImpl->Curl) curl_easy_cleanup(FImpl->Curl);
}

void THttpSession::Perform(const TExchange& AExchange, TExchangeSink& ASink) {
    TImpl& s = *FImpl;
    if (!s.Curl) throw EHttpError("The HTTP library could not be started", 0);
    TSlist headers;
    // Each append returns the new list head; release and reset keep the list owned by headers
    // throughout.
    for (const auto& h : AExchange.Headers) headers.reset(curl_slist_append(headers.release(), h.c_str()));
    char error[CURL_ERROR_SIZE] = {};
    s.Sink = &ASink;
    s.Headers.clear();
    // Per-exchange state is reset before any callback of this exchange can run.
    s.SinkStopped = s.TimedOut = false;
    s.ReadTimeoutMs = AExchange.ReadTimeoutMs;
    s.LastData = TClock::now();
    s.Setup(AExchange, headers.get(), error);
    s.Begin();
    CURLcode rc = curl_easy_perform(s.Curl);
    s.End();
    // A sink stop shows up as a libcurl write error and still counts as a normal end.
    if (rc == CURLE_OK || s.SinkStopped) return;
    // After a failure the connection's state is unknown, so the next exchange opens a new one.
    s.FreshConnection = true;
    if (s.Cancelled) throw EHttpBroken("Connection closed by Disconnect");
    if (s.TimedOut) throw EHttpBroken(StrFormat("No data for %d ms", AExchange.ReadTimeoutMs));
    // libcurl's error buffer is more specific when filled; otherwise the generic text for the code
    // is used.
    std::string text = error[0] ? error : curl_easy_strerror(rc);
    throw EHttpError(text, 0);
}

// FreshConnection is set even when nothing runs; a running transfer breaks at ProgressCb's next
// call.
void THttpSession::Cancel() {
    std::lock_guard<std::mutex> guard(FImpl->Lock);
    FImpl->FreshConnection = true;
    if (FImpl->Running) FImpl->Cancelled = true;
}
