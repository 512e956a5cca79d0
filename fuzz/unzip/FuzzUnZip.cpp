// Fuzz target: opens and extracts whatever bytes it is given into a scratch folder, and stops
// the process when anything lands outside the destination. Single-threaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "File.h"
#include "FileFun.h"
#include "UnZip.h"

namespace fs = std::filesystem;

namespace {
// Copies the UTF-8 form of a path into a std::string; u8string yields char8_t under C++20 and char
// before it, and the iterator copy works for both.
std::string Utf8Of(const fs::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

// Builds the scratch folder once per process, on the first call, from rand() and the low 16 bits
// of a local's address, and returns that same path for every later input.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("xm-fuzz-unzip-" + std::to_string(::rand()) + "-" +
                                                  std::to_string(reinterpret_cast<uintptr_t>(&d) & 0xFFFF));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Only the top level of the scratch folder is looked at: the archive and the extraction folder are
// the two names allowed there, so any other name means an entry was written beside "out".
void CheckNothingOutside(const fs::path& AScratch) {
    for (const auto& e : fs::directory_iterator(AScratch)) {
        std::string name = Utf8Of(e.path().filename());
        if (name != "in.zip" && name != "out") {
            std::fprintf(stderr, "written outside the destination: %s\n", name.c_str());
            std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const fs::path& scratch = Scratch();
    const std::string archive = Utf8Of(scratch / "in.zip");
    // The trailing separator makes the prefix test below exact: with out ".../out/", an entry
    // named ".../outside/a" fails the compare instead of matching ".../out".
    const std::string out = Utf8Of(scratch / "out") + PathDelim;
    {
        TFile f;
        // An input that cannot be written is skipped; the block closes the file before the archive
        // is opened for reading.
        if (!f.Open(archive, TFile::TMode::Create) || !f.Write(AData, static_cast<int64_t>(ASize))) return 0;
    }
    {
        TUnZip unzip;
        try {
            // An archive that cannot be opened ends the input quietly; any other exception leaves
            // this function.
            unzip.SetArchiveFile(archive);
        } catch (const EFOpenError&) {
            return 0;
        }
        unzip.SetExtractDir(out);
        unzip.CreateStoredDirs = true;
        unzip.FileSpec.Add("*.*");
        // Bounded work per input: at most 256 written chunks (8 MB) and 2000 entries.
        int chunks = 0, entries = 0;
        unzip.OnProgress = [&](void*, uint8_t, uint8_t) {
            if (++chunks > 256) unzip.SetCancel(true);
        };
        unzip.OnBegin = [&](void*, const std::string& AName, int32_t, bool&) {
            if (AName.compare(0, out.size(), out) != 0) {
                std::fprintf(stderr, "output path outside the destination: %s\n", AName.c_str());
                std::abort();
            }
            if (++entries > 2000) unzip.SetCancel(true);
        };
        unzip.Extract();
    }
    CheckNothingOutside(scratch);
    std::error_code ec;
    // The error code keeps a failed removal from throwing; the extraction folder is cleared so the
    // next input starts empty.
    fs::remove_all(fs::u8path(out), ec);
    return 0;
}
