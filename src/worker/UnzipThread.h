// TUnzipThread: the install worker. It extracts the payload archive into the install folder,
// brings the component up to date from the network, optionally fetches and extracts a second
// archive, and tells its host how it went. The host (user-interface thread) creates it, sets
// the InstallPlan while it is suspended and starts it; everything else runs on the job thread,
// and every callback reaches the host through Synchronize, on the user-interface thread,
// while the worker waits. The worker destroys itself when its job has ended.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Base_Thread.h"

class TUnZip;
class TIdHttp2;
class THttpClient;
enum class TWorkMode;

using TJobNotifyEvent = std::function<void(void* Sender)>;
using TDownProcessEvent = std::function<void(void* Sender, int32_t AProcess)>;
// The job ended without completing; AReason says why in a few words.
using TJobFailEvent = std::function<void(void* Sender, const std::string& AReason)>;

class TUnzipThread : public TBaseThread {
public:
    TUnzipThread();
    ~TUnzipThread() override;

    // InstallPlan: set only while the worker is suspended.
    std::string Path;       // local file for the second archive
    std::string Url;        // address of the second archive; empty: there is none
    std::string SourcePath; // the payload archive
    std::string DesPath;    // the install folder
    TJobNotifyEvent OnUnzipEnd;
    TDownProcessEvent OnDown;
    TJobFailEvent OnUnzipFail;
    // Where the host shows the file being copied and the archive-wide percentage.
    std::function<void(const std::string& ACaption)> OnShowFileName;
    std::function<void(int32_t APercent)> OnShowProgress;

protected:
    void InitJob() override;
    void DoJob() override;
    void StopJob() override;
    void DoneJob() override;
    // The downloader's work notification.
    virtual void HttpWork(THttpClient* ASender, TWorkMode AWorkMode, int64_t AWorkCount);
    bool DownloadFile();

private:
    void ExtractArchive(const std::string& AArchive);
    void UnZipBegin(void* Sender, const std::string& FileName, int32_t Count, bool& Extract);
    void UnZipProgress(void* Sender, uint8_t ByFile, uint8_t ByArchive);
    void ShowFileName();
    void ShowProgress();
    void DoDown();
    void DoUnzipEnd();
    void Fail(const std::string& AReason);

    std::unique_ptr<TUnZip> FUnZip;
    std::unique_ptr<TIdHttp2> FHttp;
    int32_t FDownSize = 0;
    std::string FFileName;
    uint8_t FProgress = 0;
    int FShownProgress = -1;  // the last percentage handed to the host
    std::string FFailure;     // first extraction problem of the run, if any
};
