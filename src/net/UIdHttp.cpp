// The file downloader TIdHttp2. Threads: as UIdHttp.h says.
#include "UIdHttp.h"

#include <cmath>

#include "FileFun.h"
#include "Log.h"
#include "Str.h"

namespace {
constexpr int kAttempts = 4;
constexpr int64_t kResumeBackOff = 4096; // bytes given back before the recorded count

// A decimal 64-bit count; 0 when empty or not a number.
int64_t ToInt64(const std::string& AText) {
    std::string s = TrimControl(AText);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    if (s.empty() || s.size() > 18) return 0;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

std::string MessageOf(const std::exception& e) { return e.what(); }
} // namespace

// ---- TStateList -------------------------------------------------------------------------

std::string TStateList::Value(const std::string& AName) const {
    for (const auto& line : FLines) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(line.substr(0, eq), AName)) return line.substr(eq + 1);
    }
    return {};
}

void TStateList::SetValue(const std::string& AName, const std::string& AValue) {
    for (auto& line : FLines) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(line.substr(0, eq), AName)) {
            line = line.substr(0, eq + 1) + AValue;
            return;
        }
    }
    FLines.push_back(AName + "=" + AValue);
}

bool TStateList::LoadFromFile(const std::string& AFileName) {
    TFile f;
    if (!f.Open(AFileName, TFile::TMode::Read)) return false;
    std::string bytes(static_cast<size_t>(f.Size()), '\0');
    if (!bytes.empty() && !f.ReadExact(bytes.data(), static_cast<int64_t>(bytes.size()))) return false;
    std::string text = AnsiToUtf8(bytes);
    FLines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        FLines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

bool TStateList::SaveToFile(const std::string& AFileName) const {
    std::string text;
    for (const auto& line : FLines) text += line + "\r\n";
    std::string bytes = Utf8ToAnsi(text);
    TFile f;
    return f.Open(AFileName, TFile::TMode::Create) && f.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---- TIdHttp2 ---------------------------------------------------------------------------

std::string TIdHttp2::DateText(TDateTime ATime) { return FormatShortDateLongTime(ATime); }

// The stored text holds whole seconds only, so a time with milliseconds never matches; a
// text this code did not write (unreadable) never matches either, which restarts the file.
bool TIdHttp2::DateMatches(const std::string& AText, TDateTime ATime) {
    return DecodeDateTime(ATime).MSec == 0 && TrimControl(AText) == DateText(ATime);
}

bool TIdHttp2::DownFile(const std::string& AUrl, const std::string& AFileName, bool bResume) {
    TPaths paths{AFileName, ChangeFileExt(AFileName, ".tmp"), ChangeFileExt(AFileName, ".downfile")};
    if (!FolderExists(ExtractFilePath(paths.Part))) ForceFolders(ExtractFilePath(paths.Part));
    struct TListGuard {
        TIdHttp2& Self;
        ~TListGuard() { Self.Flst.reset(); }
    } guard{*this};
    Flst = std::make_unique<TStateList>();
    FFileName = AFileName;
    int64_t cl = 0; // content length of the last HEAD, for the completion check of a resume
    for (int i = 0; i < kAttempts; ++i) {
        TOutcome outcome = RunAttempt(AUrl, paths, bResume, cl);
        if (outcome != TOutcome::Retry) return outcome == TOutcome::Success;
    }
    return false;
}

TIdHttp2::TOutcome TIdHttp2::RunAttempt(const std::string& AUrl, const TPaths& APaths, bool bResume, int64_t& ACl) {
    try {
        const std::string url = URLEncode(AUrl);
        TDateTime t = 0;
        int64_t size = 0;
        GetFileTimeAndSize(APaths.Target, t, size);
        TFile part;
        OpenPartial(part, APaths, t);
        Request.LastModified = t;
        Request.Ranges.clear();
        AskHead(url, part, t, bResume, ACl);
        Get(url, part);
        const int64_t n = part.Size();
        part.Close();
        if (bResume && n != ACl) {
            Disconnect();
            return TOutcome::Retry;
        }
        return Complete(APaths);
    } catch (const Exception& e) {
        AppendLog("下载失败" + MessageOf(e), 1);
        if (ResponseCode() == 304) {
            RemoveFile(APaths.Part);
            RemoveFile(APaths.State);
            return TOutcome::Success;
        }
        return TOutcome::Retry;
    }
}

// Continues with the partial and state files of an earlier call when both exist; otherwise
// starts a new partial file and records the target's time in the state list.
void TIdHttp2::OpenPartial(TFile& APart, const TPaths& APaths, TDateTime ATargetTime) {
    if (FileExists(APaths.Part) && FileExists(APaths.State)) {
        if (!APart.Open(APaths.Part, TFile::TMode::ReadWrite))
            throw EFOpenError("Cannot open " + APaths.Part + ": " + APart.LastErrorText());
        Flst->LoadFromFile(APaths.State);
        return;
    }
    if (!APart.Open(APaths.Part, TFile::TMode::Create))
        throw EFCreateError("Cannot create " + APaths.Part + ": " + APart.LastErrorText());
    Flst->Append("date=" + DateText(ATargetTime));
}

void TIdHttp2::RestartPartial(TFile& APart) {
    APart.Seek(0);
    APart.Truncate();
    Flst->SetValue("DownSize", "0");
}

// The HEAD of an attempt. Its failure is logged and the GET still goes out, from byte 0.
void TIdHttp2::AskHead(const std::string& AUrl, TFile& APart, TDateTime ATargetTime, bool bResume, int64_t& ACl) {
    try {
        Head(AUrl);
        if (!bResume) {
            RestartPartial(APart);
            Request.Ranges.clear();
        } else {
            DecideResume(APart, ATargetTime, ACl);
        }
    } catch (const std::exception& e) {
        RestartPartial(APart);
        AppendLog("head出错" + MessageOf(e), 1);
    }
}

// Continues the partial file a little before the recorded count when the server's length,
// the target's time and the recorded count all allow it; otherwise starts again at byte 0.
void TIdHttp2::DecideResume(TFile& APart, TDateTime ATargetTime, int64_t& ACl) {
    const int64_t l = APart.Size();
    const int64_t cl = Response.ContentLength;
    const int64_t d = ToInt64(Flst->Value("DownSize"));
    const int64_t downSize = std::max<int64_t>(d - kResumeBackOff, 1);
    const bool restart = cl < 0 || cl < l || !DateMatches(Flst->Value("date"), ATargetTime) || cl < d ||
                         downSize - 1 > l; // a partial file shorter than the point to continue from
    Request.Ranges.clear();
    if (restart) {
        RestartPartial(APart);
    } else {
        Flst->SetValue("DownSize", std::to_string(downSize));
        APart.Seek(downSize - 1);
    }
    Flst->SetValue("Size", std::to_string(cl));
    ACl = cl;
    if (cl < 0) return; // no length known: the whole resource, without a range
    const int64_t start = APart.Size() == 0 ? 0 : ToInt64(Flst->Value("DownSize")) - 1;
    Request.Ranges.push_back({start, cl});
}

// The partial file is complete: it takes the answer's time and replaces the target in one
// rename. A target that cannot be replaced keeps the partial and state files for later.
TIdHttp2::TOutcome TIdHttp2::Complete(const TPaths& APaths) {
    if (Response.LastModified != 0) SetFileModifiedTime(APaths.Part, Response.LastModified);
    const std::string folder = ExtractFilePath(APaths.Target);
    if (!FolderExists(folder)) ForceFolders(folder);
    if (!RenameFileReplace(APaths.Part, APaths.Target)) {
        AppendLog("下载失败无法替换文件 " + APaths.Target, 1);
        return TOutcome::Failure;
    }
    RemoveFile(APaths.State);
    return TOutcome::Success;
}

void TIdHttp2::DoWork(TWorkMode AWorkMode, int64_t ACount) {
    THttpClient::DoWork(AWorkMode, ACount);
    if (!Flst || Response.ContentLength == -1) return;
    Flst->SetValue("DownSize", std::to_string(ToInt64(Flst->Value("DownSize")) + ACount));
    Flst->SaveToFile(ChangeFileExt(FFileName, ".downfile"));
}

int TIdHttp2::Progress() const {
    if (!Flst) return 0;
    const double d = static_cast<double>(ToInt64(Flst->Value("DownSize")));
    const double total = static_cast<double>(Request.Ranges.empty() ? Response.ContentLength
                                                                    : Request.Ranges.front().EndPos);
    if (total <= 0) return 0;
    const double p = std::nearbyint(d / total * 100.0); // halves to even
    return p > 100 ? 100 : static_cast<int>(p);
}
