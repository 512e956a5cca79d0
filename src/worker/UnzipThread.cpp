// The install job. Job thread, except the Show*/Do* steps, which run on the user-interface
// thread through Synchronize.
#include "UnzipThread.h"

#include "Exceptions.h"
#include "FileFun.h"
#include "Log.h"
#include "Str.h"
#include "UIdHttp.h"
#include "UnZip.h"
#include "uConfig.h"

TUnzipThread::TUnzipThread() : TBaseThread(true, 5) {}

TUnzipThread::~TUnzipThread() = default;

void TUnzipThread::InitJob() {
    // The base version is not called: this job has no stop event.
    FUnZip = std::make_unique<TUnZip>();
    FHttp = std::make_unique<TIdHttp2>();
    FHttp->HandleRedirects = true;
    FHttp->OnWork = [this](THttpClient* ASender, TWorkMode AWorkMode, int64_t AWorkCount) {
        HttpWork(ASender, AWorkMode, AWorkCount);
    };
    FreeOnTerminate = true;
}

void TUnzipThread::DoneJob() { FUnZip.reset(); }

void TUnzipThread::StopJob() {
    if (FHttp) FHttp->Disconnect();
}

void TUnzipThread::ExtractArchive(const std::string& AArchive) {
    FUnZip->ClearErrors();
    FUnZip->SetArchiveFile(AArchive);
    FUnZip->SetExtractDir(DesPath);
    FUnZip->CreateStoredDirs = true;
    FUnZip->OverwriteMode = omOverwrite;
    FUnZip->OnProgress = [this](void* s, uint8_t f, uint8_t a) { UnZipProgress(s, f, a); };
    FUnZip->OnBegin = [this](void* s, const std::string& n, int32_t c, bool& e) { UnZipBegin(s, n, c, e); };
    FUnZip->FileSpec.Clear();
    FUnZip->FileSpec.Add("*.*");
    FUnZip->Extract();
    // Whatever the engine reported (a CRC failure, a file that could not be opened or
    // written, an unsupported method) means the installed files are not what was shipped.
    const auto& errors = FUnZip->Errors();
    if (!errors.empty() && FFailure.empty()) {
        const TZipErrorReport& e = errors.front();
        FFailure = StrFormat("%s: %s", e.Text.c_str(), ExtractFileName(e.FileName).c_str());
        if (errors.size() > 1) FFailure += StrFormat(" (+%d)", static_cast<int>(errors.size() - 1));
    }
}

void TUnzipThread::DoJob() {
    try {
        ExtractArchive(SourcePath);
        UpdateComponents(*FHttp, DesPath);
        if (!Url.empty()) {
            if (!DownloadFile()) {
                Fail("无法下载安装包");
                return;
            }
            ExtractArchive(Path);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        throw;
    } catch (...) {
        Fail("内部错误");
        throw;
    }
    if (!FFailure.empty())
        Fail(FFailure);
    else
        Synchronize([this] { DoUnzipEnd(); });
}

void TUnzipThread::Fail(const std::string& AReason) {
    WriteLog(AReason, "TUnzipThread", 1);
    try {
        Synchronize([this, AReason] {
            if (OnUnzipFail) OnUnzipFail(this, AReason);
        });
    } catch (...) {
        // The host's handler failed; the job ends all the same.
    }
}

bool TUnzipThread::DownloadFile() {
    int attempts = 0;
    while (!Terminated()) {
        FDownSize = 0;
        std::string address = Url + "?key=" + RandomString(12);
        if (FHttp->DownFile(address, Path, false)) return true;
        if (++attempts == 4) return false;
    }
    return false;
}

void TUnzipThread::UnZipBegin(void*, const std::string& FileName, int32_t, bool&) {
    FFileName = FileName;
    Synchronize([this] { ShowFileName(); });
}

void TUnzipThread::UnZipProgress(void*, uint8_t, uint8_t ByArchive) {
    FProgress = ByArchive;
    // The bar shows whole percentages: a value already shown costs no trip to the host.
    if (FProgress == FShownProgress) return;
    FShownProgress = FProgress;
    Synchronize([this] { ShowProgress(); });
}

void TUnzipThread::HttpWork(THttpClient* ASender, TWorkMode, int64_t) {
    FDownSize = static_cast<TIdHttp2*>(ASender)->Progress();
    Synchronize([this] { DoDown(); });
}

void TUnzipThread::ShowFileName() {
    if (OnShowFileName) OnShowFileName(StrFormat("复制文件到 %s", FFileName.c_str()));
}

void TUnzipThread::ShowProgress() {
    if (OnShowProgress) OnShowProgress(FProgress);
}

void TUnzipThread::DoDown() {
    if (OnDown) OnDown(FHttp.get(), FDownSize);
}

void TUnzipThread::DoUnzipEnd() {
    if (OnUnzipEnd) OnUnzipEnd(this);
}
