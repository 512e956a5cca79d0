// The HTTP client's platform-independent part: request headers, redirects, answer checks and
// body delivery in chunks. Threads: as HttpClient.h says.
#include "HttpClient.h"

#include <chrono>
#include <exception>

#include "HttpSession.h"
#include "HttpUtil.h"
#include "Str.h"

namespace {
using TClock = std::chrono::steady_clock;
// A chunk is also handed on once data has trickled in for this long.
constexpr auto kChunkInterval = std::chrono::milliseconds(250);
// Bodies that are only skipped (redirects, error pages) are read up to this size.
constexpr int64_t kSkippedBodyLimit = 1 << 20;

// 304 is left out: it answers If-Modified-Since and has no new location. 301, 302 and 307 count as
// redirects.
bool IsRedirect(int ACode) { return ACode / 100 == 3 && ACode != 304; }
} // namespace

// Receives one answer of the client: parses its header block into Response, decides where
// the body goes and hands it on in chunks with work notifications. Errors are kept and
// raised by the client once the exchange has returned, never across the backend.
class THttpClient::TBodySink : public TExchangeSink {
public:
    enum class TTarget { None, Stream, Text };
    // FStreamStart is the stream position before any hop; PlaceStream works from it on every
    // answer.
    TBodySink(THttpClient& AClient, TTarget ATarget, TFile* AStream, std::string* AText)
        : FClient(AClient), FTarget(ATarget), FStream(AStream), FText(AText),
          FStreamStart(AStream ? AStream->Position() : 0) {}

    bool Following = false; // the answer is a redirect the client follows
    std::exception_ptr Error;

    // This runs once per answer, redirect hops included, and Reset clears the previous hop first.
    bool OnHeaders(const std::string& ARawHeaders) override {
        try {
            Reset();
            ParseHeaders(ARawHeaders);
            int code = FClient.FResponseCode;
            // A redirect that is not followed (disabled, or without a Location) stays non-2xx, and
            // Execute turns it into an error.
            Following = IsRedirect(code) && FClient.HandleRedirects && !HeaderValue(ARawHeaders, "Location").empty();
            // Non-2xx bodies are still read, to keep the exchange going, but are never stored.
            FSkip = code / 100 != 2;
            if (!FSkip && FTarget == TTarget::Stream) PlaceStream(code);
            return true;
        } catch (...) {
            Error = std::current_exception();
            return false;
        }
    }

    bool OnBody(const char* AData, size_t ALength) override {
        try {
            FReceived += static_cast<int64_t>(ALength);
            // Returning false stops the transfer once a skipped body passes 1 MiB.
            if (FSkip && FReceived > kSkippedBodyLimit) return false; // not worth reading
            // The first data is handed on at once, so the first work notification does not wait.
            const bool first = FReceived == static_cast<int64_t>(ALength);
            FBuffer.append(AData, ALength);
            if (first || FBuffer.size() >= kChunkSize || TClock::now() - FLastFlush >= kChunkInterval) Flush();
            return true;
        } catch (...) {
            Error = std::current_exception();
            return false;
        }
    }

    void OnIdle() override {
        try {
            // Trickling data is handed on by time alone, but not once an error is kept.
            if (!Error && !FBuffer.empty() && TClock::now() - FLastFlush >= kChunkInterval) Flush();
        } catch (...) {
            Error = std::current_exception();
        }
    }

    // After the exchange: the rest of the body, the length check and the cut of the stream.
    void Finish(const std::string& AMethod) {
        if (Error) std::rethrow_exception(Error);
        Flush();
        // Only a stored GET body without chunked framing is checked against Content-Length.
        if (AMethod == "GET" && !FSkip && !FChunked) CheckLength();
        const int code = FClient.FResponseCode;
        if (code / 100 == 2 && FTarget == TTarget::Stream && !FStream->Truncate())
            throw EWriteError("Cannot cut the download file: " + FStream->LastErrorText());
    }

    // A body shorter (or longer) than its Content-Length is a failed transfer, whatever the
    // backend made of it.
    void CheckLength() const {
        const int64_t expected = FClient.Response.ContentLength;
        // Without the header (-1), or without a parsed status (0), nothing is checked.
        if (FClient.FResponseCode != 0 && expected >= 0 && FReceived != expected)
            throw EHttpError(StrFormat("Connection closed after %lld of %lld bytes",
                                       static_cast<long long>(FReceived), static_cast<long long>(expected)), 0);
    }

private:
    void Reset() {
        FBuffer.clear();
        FReceived = 0;
        FLastFlush = TClock::now();
        // The work count restarts with every answer, so progress from a redirect body does not
        // carry over.
        FClient.FWorkTotal = 0;
        FClient.Response = THttpResponseInfo{};
    }

    void ParseHeaders(const std::string& ARaw) {
        THttpResponseInfo& r = FClient.Response;
        r.RawHeaders = ARaw;
        // The status line is the first line with control characters trimmed, such as the "\r" of
        // "HTTP/1.1 206 Partial Content\r".
        r.StatusLine = TrimControl(ARaw.substr(0, ARaw.find('\n')));
        FClient.FResponseCode = StatusCodeOf(r.StatusLine);
        bool found = false;
        std::string length = HeaderValue(ARaw, "Content-Length", &found);
        // An absent header gives -1; a present header that does not parse raises an error.
        r.ContentLength = found ? ParseLength(length) : -1;
        if (found && r.ContentLength < 0) throw EHttpError("Invalid Content-Length: " + length, 0);
        r.LastModified = ParseHttpDate(HeaderValue(ARaw, "Last-Modified"));
        // A case-insensitive substring test.
        FChunked = LowerAscii(HeaderValue(ARaw, "Transfer-Encoding")).find("chunked") != std::string::npos;
        std::string range = HeaderValue(ARaw, "Content-Range");
        if (range.rfind("bytes ", 0) == 0) {
            size_t dash = range.find('-');
            // For "bytes 500-999/2000" the dash is at index 9, so substr(6, 3) gives "500", which
            // parses to 500.
            r.ContentRangeStart = ParseLength(TrimControl(range.substr(6, dash == std::string::npos ? 0 : dash - 6)));
        }
    }

    // Where a successful body goes: at the stream's position, or for a whole resource sent
    // in answer to a range request, where byte 0 of the resource belongs.
    void PlaceStream(int ACode) {
        const auto& ranges = FClient.Request.Ranges;
        // Only the first range counts; without ranges the asked start is 0.
        const int64_t asked = ranges.empty() ? 0 : ranges.front().StartPos;
        int64_t pos = FStreamStart;
        if (ACode == 206 && FClient.Response.ContentRangeStart != asked)
            throw EHttpError(StrFormat("The answer starts at byte %lld, not at byte %lld as asked",
                                       static_cast<long long>(FClient.Response.ContentRangeStart),
                                       static_cast<long long>(asked)), 0);
        // A 200 answer to a range request carries the whole resource, so the stream moves back by
        // the asked start. For example, start 500 and asked 500 give position 0. A start below the
        // asked offset gives a negative position, which is an error.
        if (ACode != 206 && !ranges.empty()) pos = FStreamStart - asked;
        if (pos < 0 || !FStream->Seek(pos)) throw EWriteError("Cannot position the download file");
    }

    void Flush() {
        // The timestamp moves even when nothing is pending, so OnIdle measures from here.
        FLastFlush = TClock::now();
        if (FBuffer.empty()) return;
        if (!FSkip && FTarget == TTarget::Stream &&
            !FStream->Write(FBuffer.data(), static_cast<int64_t>(FBuffer.size())))
            throw EWriteError("Cannot write the download file: " + FStream->LastErrorText());
        if (!FSkip && FTarget == TTarget::Text) FText->append(FBuffer);
        const int64_t count = static_cast<int64_t>(FBuffer.size());
        FBuffer.clear();
        // Redirect bodies send no work notifications; skipped error bodies still do.
        if (!Following) FClient.DoWork(TWorkMode::wmRead, count);
    }

    THttpClient& FClient;
    TTarget FTarget;
    TFile* FStream;
    std::string* FText;
    int64_t FStreamStart;
    std::string FBuffer;
    int64_t FReceived = 0;
    bool FSkip = false;
    bool FChunked = false;
    TClock::time_point FLastFlush;
};

THttpClient::THttpClient() : FSession(std::make_unique<THttpSession>()) {}
THttpClient::~THttpClient() = default;

void THttpClient::DoWork(TWorkMode AWorkMode, int64_t ACount) {
    FWorkTotal += ACount;
    // OnWork receives the running total for the answer, not the increment.
    if (OnWork) OnWork(this, AWorkMode, FWorkTotal);
}

void THttpClient::Disconnect() { FSession->Cancel(); }

std::vector<std::string> THttpClient::RequestHeaders() const {
    std::vector<std::string> h;
    // With a positive LastModified the request is conditional; a 304 answer then fails in Execute
    // as non-2xx.
    if (Request.LastModified > 0) h.push_back("If-Modified-Since: " + FormatHttpDate(Request.LastModified));
    if (!Request.Ranges.empty()) {
        const THttpRange& r = Request.Ranges.front();
        // A negative EndPos gives an open range such as "bytes=500-".
        std::string end = r.EndPos >= 0 ? std::to_string(r.EndPos) : std::string();
        h.push_back("Range: bytes=" + std::to_string(r.StartPos) + "-" + end);
    }
    return h;
}

bool THttpClient::ExecuteOnce(const std::string& AMethod, std::string& AUrl, TBodySink& ASink, int AHop) {
    TUrlParts parts;
    if (!SplitUrl(AUrl, parts) || (parts.Scheme != "http" && parts.Scheme != "https"))
        throw EHttpError("Not an http or https address: " + AUrl, 0);
    TExchange ex{AMethod, AUrl, RequestHeaders(), ConnectTimeoutMs, ReadTimeoutMs};
    // The code and response info are cleared before each hop.
    FResponseCode = 0;
    Response = THttpResponseInfo{};
    try {
        FSession->Perform(ex, ASink);
    } catch (const EHttpBroken&) {
        throw;
    } catch (const EHttpError&) {
        if (AMethod == "GET") ASink.CheckLength(); // the same message on every backend
        throw;
    }
    ASink.Finish(AMethod);
    if (!ASink.Following) return false;
    // Hops count from 0, so up to kMaxRedirects redirects are followed and the next one fails.
    if (AHop >= kMaxRedirects)
        throw EHttpError("Too many redirects: " + Response.StatusLine, FResponseCode);
    // A relative Location is resolved against the address of this hop.
    std::string next = ResolveUrl(AUrl, HeaderValue(Response.RawHeaders, "Location"));
    TUrlParts target;
    if (!SplitUrl(next, target) || (target.Scheme != "http" && target.Scheme != "https"))
        throw EHttpError("Redirect to an unusable address: " + next, FResponseCode);
    // Only the https-to-http step is refused; http to https is allowed.
    if (parts.Scheme == "https" && target.Scheme == "http")
        throw EHttpError("Redirect from https to http refused: " + next, FResponseCode);
    // The address is encoded again and written back into AUrl for the next hop.
    AUrl = URLEncode(next);
    return true;
}

void THttpClient::Execute(const std::string& AMethod, const std::string& AUrl, TBodySink& ASink) {
    std::string url = AUrl;
    // The loop body is empty; each hop runs in the condition until an answer is not followed.
    for (int hop = 0; ExecuteOnce(AMethod, url, ASink, hop); ++hop) {
    }
    // Only a 2xx final answer succeeds; this includes a redirect that was not followed failing
    // here.
    if (FResponseCode / 100 != 2) throw EHttpError(Response.StatusLine, FResponseCode);
}

void THttpClient::Head(const std::string& AUrl) {
    TBodySink sink(*this, TBodySink::TTarget::None, nullptr, nullptr);
    Execute("HEAD", AUrl, sink);
}

void THttpClient::Get(const std::string& AUrl, TFile& AStream) {
    TBodySink sink(*this, TBodySink::TTarget::Stream, &AStream, nullptr);
    Execute("GET", AUrl, sink);
}

// The text receives only the body of a 2xx answer.
std::string THttpClient::Get(const std::string& AUrl) {
    std::string text;
    TBodySink sink(*this, TBodySink::TTarget::Text, nullptr, &text);
    Execute("GET", AUrl, sink);
    return text;
}

std::string THttpClient::URLEncode(const std::string& AUrl) {
    TUrlParts p;
    // An address that does not split is encoded whole, with the listed reserved characters kept.
    if (!SplitUrl(AUrl, p)) return PercentEncode(AUrl, "/:?&=#+@!$'()*,;");
    p.Path = PercentEncode(p.Path, "/:@!$&'()*+,;=");
    // The query also keeps '?', which the path set leaves out.
    p.Query = PercentEncode(p.Query, "/?:@!$&'()*+,;=");
    return JoinUrl(p);
}
