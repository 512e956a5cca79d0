// The program's HTTP client: HEAD and GET over HTTP/1.1 with If-Modified-Since, one Range,
// redirects on request, per-chunk work notifications and a breakable transfer. One backend per
// platform (WinHTTP on Windows, libcurl elsewhere) sits behind this class.
// Threads: one object serves one thread at a time (the one running its requests, where OnWork
// and DoWork are called); Disconnect may be called from any thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DateTime.h"
#include "Exceptions.h"
#include "File.h"

class THttpSession;

enum class TWorkMode { wmRead, wmWrite };

struct THttpRange {
    int64_t StartPos = 0;
    int64_t EndPos = -1; // -1: to the end of the resource
};

struct THttpRequestInfo {
    // While above 0, every request carries If-Modified-Since (this local time, in GMT).
    TDateTime LastModified = 0;
    // The first range, when there is one, goes out as Range: bytes=StartPos-EndPos.
    std::vector<THttpRange> Ranges;
};

struct THttpResponseInfo {
    int64_t ContentLength = -1;  // announced length, -1 when the answer carries none
    TDateTime LastModified = 0;  // the answer's Last-Modified as local time, 0 when absent
    int64_t ContentRangeStart = -1; // first byte of a 206 answer, -1 when absent
    std::string StatusLine;      // "HTTP/1.1 200 OK"
    std::string RawHeaders;      // the final answer's header block
};

// A transfer that failed: no answer, a broken or cut-off body, a timeout, Disconnect, or a
// final answer outside 2xx (then the message is the answer's status line).
class EHttpError : public Exception {
public:
    EHttpError(std::string AMessage, int ACode) : Exception(std::move(AMessage)), FCode(ACode) {}
    int ErrorCode() const { return FCode; } // the HTTP status, 0 when there was no answer
private:
    int FCode;
};

class THttpClient {
public:
    // Fixed limits: no request waits forever on a dead or silent server.
    static constexpr int kDefaultConnectTimeoutMs = 30000; // to open the connection
    static constexpr int kDefaultReadTimeoutMs = 30000;    // without any byte arriving
    static constexpr int kMaxRedirects = 15;
    // Work is reported per chunk of at most this many bytes (or sooner when data trickles in).
    static constexpr size_t kChunkSize = 1 << 20;

    THttpClient();
    virtual ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    bool HandleRedirects = false;
    int ConnectTimeoutMs = kDefaultConnectTimeoutMs;
    int ReadTimeoutMs = kDefaultReadTimeoutMs;
    THttpRequestInfo Request;
    THttpResponseInfo Response;
    // Raised from DoWork while a body is read: Sender, direction, running total of the body.
    std::function<void(THttpClient* Sender, TWorkMode AWorkMode, int64_t AWorkCount)> OnWork;

    // Status code of the last answer (0 before any), still readable after a request raised.
    int ResponseCode() const { return FResponseCode; }

    void Head(const std::string& AUrl);
    // Writes the body at the stream's current position and then cuts the stream after the
    // last byte written. When a range was asked for and the server sends the whole resource
    // (200), the body goes where the range's first byte would have gone minus its offset; a
    // 206 that starts elsewhere than asked fails.
    void Get(const std::string& AUrl, TFile& AStream);
    // The body as text.
    std::string Get(const std::string& AUrl);
    // Breaks a running transfer (it then raises) and makes the next request use a new
    // connection. Any thread.
    void Disconnect();

    // Percent-encodes path, document and query separately (UTF-8), keeping their separators;
    // escapes already present are kept.
    static std::string URLEncode(const std::string& AUrl);

protected:
    // Called for every chunk of a body read, with the chunk's byte count; raises OnWork.
    virtual void DoWork(TWorkMode AWorkMode, int64_t ACount);

private:
    class TBodySink;
    friend class TBodySink;
    void Execute(const std::string& AMethod, const std::string& AUrl, TBodySink& ASink);
    bool ExecuteOnce(const std::string& AMethod, std::string& AUrl, TBodySink& ASink, int AHop);
    std::vector<std::string> RequestHeaders() const;

    std::unique_ptr<THttpSession> FSession;
    int FResponseCode = 0;
    int64_t FWorkTotal = 0;
};
