// xingmu-download [--resume] URL TARGET: one DownFile call; prints every Progress value seen
// and the result; exits 0 only when the result is true. Runs on its main thread only.
#include <cstdio>
#include <cstring>
#include <string>

#include "UIdHttp.h"

int main(int argc, char** argv) {
    bool resume = false;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--resume") == 0) {
        resume = true;
        ++i;
    }
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: xingmu-download [--resume] URL TARGET\n");
        return 2;
    }
    TIdHttp2 http;
    http.HandleRedirects = true;
    http.OnWork = [&](THttpClient*, TWorkMode, int64_t) { std::printf("progress %d\n", http.Progress()); };
    bool ok = false;
    try {
        ok = http.DownFile(argv[i], argv[i + 1], resume);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    std::printf("result %s\n", ok ? "true" : "false");
    return ok ? 0 : 1;
}
