// xingmu-unzip [-x PATTERN]... ARCHIVE DEST [PATTERN...]
// Extracts with the installer's settings (overwrite, stored folders created; patterns default
// to "*.*"), prints every error report and a one-line summary, and exits 0 only when every
// selected entry passed. Main thread.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolArgs.h"
#include "UnZip.h"

namespace {
int Usage() {
    std::fputs("usage: xingmu-unzip [-x PATTERN]... ARCHIVE DEST [PATTERN...]\n", stderr);
    return 2;
}

void PrintReport(const TZipErrorReport& R) {
    std::printf("error %d: %s: %s", R.Code, R.Text.c_str(), R.FileName.c_str());
    if (!R.ExtendedMsg.empty()) std::printf(" (%s)", R.ExtendedMsg.c_str());
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv) {
    UseUtf8Console();
    std::vector<std::string> args = Utf8Args(argc, argv);
    std::vector<std::string> excludes, rest;
    for (size_t i = 1; i < args.size(); ++i) {
        // "-x" takes the next argument as an exclude pattern wherever it appears; a trailing "-x"
        // with nothing after it is a usage error.
        if (args[i] == "-x" && i + 1 < args.size()) excludes.push_back(args[++i]);
        else if (args[i] == "-x") return Usage();
        else rest.push_back(args[i]);
    }
    if (rest.size() < 2) return Usage();
    // Any text passed to the message hook is printed to stderr.
    TZipCommon::ShowMessageHook = [](const std::string& AText) { std::fprintf(stderr, "%s\n", AText.c_str()); };
    TUnZip unzip;
    int passed = 0, failed = 0;
    // Each ended entry counts once, as passed or failed, for the summary and the exit code.
    unzip.OnEnd = [&](void*, const std::string&, bool APass) { ++(APass ? passed : failed); };
    try {
        // SetArchiveFile can throw; that ends the run with exit code 1 before any extraction.
        unzip.SetArchiveFile(rest[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xingmu-unzip: %s\n", e.what());
        return 1;
    }
    unzip.SetExtractDir(rest[1]);
    unzip.CreateStoredDirs = true;
    unzip.OverwriteMode = omOverwrite;
    for (size_t i = 2; i < rest.size(); ++i) unzip.FileSpec.Add(rest[i]);
    // With no patterns on the command line every entry is selected with "*.*", the installer's own
    // spec.
    if (unzip.FileSpec.Empty()) unzip.FileSpec.Add("*.*");
    for (const auto& x : excludes) unzip.ExcludeSpec.Add(x);
    // The archive type is read before Extract; an empty archive name is not reported as a non-ZIP
    // archive.
    bool isZip = unzip.ArchiveFile().empty() || IsZipFamily(unzip.ArcType());
    int32_t count = unzip.Extract();
    for (const auto& r : unzip.Errors()) PrintReport(r);
    if (!isZip) std::printf("error: %s: not a ZIP archive\n", rest[0].c_str());
    std::printf("%d files extracted, %d entries passed, %d failed, %zu errors\n", count, passed, failed,
                unzip.Errors().size());
    // Exit 0 needs all three: no error reports, no failed entry and a ZIP archive.
    return (unzip.Errors().empty() && failed == 0 && isZip) ? 0 : 1;
}
