// xingmu-pack FOLDER ARCHIVE
// Packs a folder into an archive like the product's payload: MS-DOS host, stored folder
// entries, deflated files, names in code page 936 with an Info-ZIP Unicode Path field for every
// name that is not ASCII, an NTFS time field in the central headers, no extra area in the local
// headers, entries in a stable order; the same input gives the same bytes. Main thread.
#include <cstdio>

#include "Pack.h"
#include "ToolArgs.h"

int main(int argc, char** argv) {
    UseUtf8Console();
    std::vector<std::string> args = Utf8Args(argc, argv);
    if (args.size() != 3) {
        std::fputs("usage: xingmu-pack FOLDER ARCHIVE\n", stderr);
        return 2;
    }
    std::string error;
    int entries = PackFolder(args[1], args[2], error);
    if (entries < 0) {
        std::fprintf(stderr, "xingmu-pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d entries written to %s\n", entries, args[2].c_str());
    return 0;
}
