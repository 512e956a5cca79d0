// Packs a folder into a payload archive. Any thread.
#pragma once
#include <string>

// The number of entries written, or -1 with AError set.
int PackFolder(const std::string& AFolder, const std::string& AArchive, std::string& AError);
