// One HTTP exchange over WinHTTP (synchronous calls, one session handle per client so
// connections are reused). Cancel closes the running request's handle from the other thread,
// which makes the blocked call return with an error.
// Threads: Perform on one thread at a time; Cancel from any thread.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "HttpClient.h"
#include "HttpSession.h"
#include "Str.h"
#include "Win.h"

namespace {
struct TInternetTraits {
    using Type = HINTERNET;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::WinHttpCloseHandle(h); }
};
using TInternet = TUniqueHandle<TInternetTraits>;

constexpr DWORD kReadSize = 256 * 1024;

std::string WinHttpErrorText(DWORD ACode) {
    wchar_t buf[512] = {};
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                               ::GetModuleHandleW(L"winhttp.dll"), ACode, 0, buf, 512, nullptr);
    std::string text = n ? TrimControl(FromWide(std::wstring_view(buf, n))) : std::string();
    if (text.empty()) text = SysErrorMessage(ACode);
    return StrFormat("WinHTTP error %lu", static_cast<unsigned long>(ACode)) + (text.empty() ? "" : ": " + text);
}

struct TTarget {
    std::wstring Host, PathAndQuery;
    INTERNET_PORT Port = 0;
    bool Secure = false;
};

TTarget CrackUrl(const std::string& AUrl) {
    std::wstring url = ToWide(AUrl);
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    c.dwHostNameLength = c.dwUrlPathLength = c.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &c))
        throw EHttpError("Not a usable address: " + AUrl, 0);
    TTarget t;
    t.Host.assign(c.lpszHostName, c.dwHostNameLength);
    t.PathAndQuery.assign(c.lpszUrlPath, c.dwUrlPathLength);
    t.PathAndQuery.append(c.lpszExtraInfo, c.dwExtraInfoLength);
    if (t.PathAndQuery.empty()) t.PathAndQuery = L"/";
    t.Port = c.nPort;
    t.Secure = c.nScheme == INTERNET_SCHEME_HTTPS;
    return t;
}
} // namespace

struct THttpSession::TImpl {
    TInternet Session;
    std::mutex Lock; // guards Request and Cancelled against Cancel()
    HINTERNET Request = nullptr;
    bool Cancelled = false;
    std::atomic<bool> FreshConnection{false};

    HINTERNET OpenRequest(HINTERNET AConnect, const TExchange& AExchange, const TTarget& ATarget);
    [[noreturn]] void Fail(const TExchange& AExchange, bool ATimedOut = false);
    void ReadBody(const TExchange& AExchange, TExchangeSink& ASink, bool& AStopped);
    void Release(HINTERNET ARequest);
};

HINTERNET THttpSession::TImpl::OpenRequest(HINTERNET AConnect, const TExchange& AExchange, const TTarget& ATarget) {
    DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY | (ATarget.Secure ? WINHTTP_FLAG_SECURE : 0);
    HINTERNET r = ::WinHttpOpenRequest(AConnect, ToWide(AExchange.Method).c_str(), ATarget.PathAndQuery.c_str(), nullptr,
                                       WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    if (!r) return nullptr;
    DWORD feature = WINHTTP_DISABLE_REDIRECTS;
    ::WinHttpSetOption(r, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    ::WinHttpSetOption(r, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    ::WinHttpSetTimeouts(r, AExchange.ConnectTimeoutMs, AExchange.ConnectTimeoutMs, AExchange.ReadTimeoutMs,
                         AExchange.ReadTimeoutMs);
    // The wait for the answer's headers has a limit of its own (90 s unless set).
    DWORD headersMs = static_cast<DWORD>(AExchange.ReadTimeoutMs);
    ::WinHttpSetOption(r, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersMs, sizeof headersMs);
    std::wstring headers;
    for (const auto& h : AExchange.Headers) headers += ToWide(h) + L"\r\n";
    if (!headers.empty())
        ::WinHttpAddRequestHeaders(r, headers.c_str(), static_cast<DWORD>(-1), WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    std::lock_guard<std::mutex> guard(Lock);
    Request = r;
    Cancelled = false;
    return r;
}

// Raises for the failed WinHTTP call, telling Cancel and timeouts apart from other errors.
void THttpSession::TImpl::Fail(const TExchange& AExchange, bool ATimedOut) {
    const DWORD code = ::GetLastError();
    FreshConnection = true;
    bool cancelled;
    {
        std::lock_guard<std::mutex> guard(Lock);
        cancelled = Cancelled;
    }
    if (cancelled) throw EHttpBroken("Connection closed by Disconnect");
    // Wine ends a timed-out wait for the headers with the socket's own code (WSAETIMEDOUT).
    constexpr DWORD kSocketTimedOut = 10060;
    if (ATimedOut || code == ERROR_WINHTTP_TIMEOUT || code == kSocketTimedOut) throw EHttpBroken(StrFormat("No data for %d ms", AExchange.ReadTimeoutMs));
    throw EHttpError(WinHttpErrorText(code), 0);
}

void THttpSession::TImpl::ReadBody(const TExchange& AExchange, TExchangeSink& ASink, bool& AStopped) {
    std::vector<char> buf(kReadSize);
    for (;;) {
        ASink.OnIdle();
        // Waits for some data and reads what is there, so work is reported as it arrives.
        DWORD available = 0, read = 0;
        const ULONGLONG start = ::GetTickCount64();
        const bool ok = ::WinHttpQueryDataAvailable(Request, &available) != FALSE;
        // Some WinHTTP versions end a timed-out wait as if the body had ended, or with an
        // error of their own: a wait as long as the read timeout is a timeout.
        if ((!ok || available == 0) && ::GetTickCount64() - start >= static_cast<ULONGLONG>(AExchange.ReadTimeoutMs))
            Fail(AExchange, true);
        if (!ok) Fail(AExchange);
        if (available == 0) return;
        if (!::WinHttpReadData(Request, buf.data(), std::min<DWORD>(available, kReadSize), &read)) Fail(AExchange);
        if (read == 0) return;
        if (!ASink.OnBody(buf.data(), read)) {
            AStopped = true;
            return;
        }
    }
}

// Closes the request handle unless Cancel already did.
void THttpSession::TImpl::Release(HINTERNET ARequest) {
    std::lock_guard<std::mutex> guard(Lock);
    if (Request == ARequest && Request) ::WinHttpCloseHandle(Request);
    Request = nullptr;
}

THttpSession::THttpSession() : FImpl(std::make_unique<TImpl>()) {}
THttpSession::~THttpSession() = default;

void THttpSession::Perform(const TExchange& AExchange, TExchangeSink& ASink) {
    TImpl& s = *FImpl;
    const TTarget target = CrackUrl(AExchange.Url);
    if (s.FreshConnection.exchange(false)) s.Session.Reset();
    if (!s.Session.Valid())
        s.Session.Reset(::WinHttpOpen(L"xingmu-setup", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                      WINHTTP_NO_PROXY_BYPASS, 0));
    if (!s.Session.Valid()) s.Fail(AExchange);
    TInternet connect(::WinHttpConnect(s.Session.Get(), target.Host.c_str(), target.Port, 0));
    if (!connect.Valid()) s.Fail(AExchange);
    HINTERNET request = s.OpenRequest(connect.Get(), AExchange, target);
    if (!request) s.Fail(AExchange);
    struct TRelease {
        TImpl& S;
        HINTERNET R;
        ~TRelease() { S.Release(R); }
    } release{s, request};
    if (!::WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request, nullptr))
        s.Fail(AExchange);
    DWORD size = 0;
    ::WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                          WINHTTP_NO_HEADER_INDEX);
    std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
    if (!::WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                               WINHTTP_NO_HEADER_INDEX))
        s.Fail(AExchange);
    raw.resize(size / sizeof(wchar_t));
    std::string headers = FromWide(raw);
    while (headers.size() >= 2 && headers.compare(headers.size() - 2, 2, "\r\n") == 0) headers.resize(headers.size() - 2);
    if (!ASink.OnHeaders(headers + "\r\n")) return;
    bool stopped = false;
    if (AExchange.Method != "HEAD") s.ReadBody(AExchange, ASink, stopped);
}

void THttpSession::Cancel() {
    std::lock_guard<std::mutex> guard(FImpl->Lock);
    FImpl->FreshConnection = true;
    if (FImpl->Request) {
        FImpl->Cancelled = true;
        ::WinHttpCloseHandle(FImpl->Request);
        FImpl->Request = nullptr;
    }
}
