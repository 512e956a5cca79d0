// One HTTP/1.1 exchange over the platform's HTTP stack (WinHTTP on Windows, libcurl
// elsewhere), without redirects. Used only by THttpClient.
// Threads: Perform on one thread at a time; Cancel from any thread.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"

// Raised by a backend for Cancel and for the read timeout: its message stands as it is.
class EHttpBroken : public EHttpError {
public:
    explicit EHttpBroken(std::string AMessage) : EHttpError(std::move(AMessage), 0) {}
};

struct TExchange {
    std::string Method; // "HEAD" or "GET"
    std::string Url;    // absolute and already encoded
    std::vector<std::string> Headers; // "Name: value"
    int ConnectTimeoutMs = 30000;
    int ReadTimeoutMs = 30000; // longest wait for the next byte
};

// Receives the answer. Neither call may throw; returning false stops the exchange.
class TExchangeSink {
public:
    virtual ~TExchangeSink() = default;
    // The header block of the answer, status line first, lines ended by CR LF.
    virtual bool OnHeaders(const std::string& ARawHeaders) = 0;
    virtual bool OnBody(const char* AData, size_t ALength) = 0;
    // Called now and then while the backend waits for more of the body.
    virtual void OnIdle() = 0;
};

class THttpSession {
public:
    THttpSession();
    ~THttpSession();
    THttpSession(const THttpSession&) = delete;
    THttpSession& operator=(const THttpSession&) = delete;

    // Runs the exchange to its end. Returns normally only when the answer and its whole body
    // (as the answer framed it: Content-Length or chunks) arrived, or the sink stopped it;
    // raises EHttpError (code 0) for a transport failure, a timeout, a cut-off body or Cancel.
    void Perform(const TExchange& AExchange, TExchangeSink& ASink);
    // Breaks a running Perform and closes the connection; the next Perform opens a new one.
    void Cancel();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
