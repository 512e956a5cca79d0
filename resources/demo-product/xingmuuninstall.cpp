// Demo build of the product's uninstaller: the installer only records its path in the
// installed-programs entry. It ends at once with exit code 0. One thread.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
