// Arguments are UTF-8 already. Main thread of a tool.
#include "ToolArgs.h"

std::vector<std::string> Utf8Args(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }
void UseUtf8Console() {}
