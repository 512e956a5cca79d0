// Command-line arguments as UTF-8 text, and UTF-8 console output. Main thread of a tool.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> Utf8Args(int argc, char** argv);
// Makes the console show UTF-8 text (Windows); nothing elsewhere.
void UseUtf8Console();
