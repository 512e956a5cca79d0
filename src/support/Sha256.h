// SHA-256 of bytes and of files (FIPS 180-4). Any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Lower-case hex digest of the bytes.
std::string Sha256Hex(std::string_view ABytes);
// Lower-case hex digest of a file's content; empty when the file cannot be read.
std::string Sha256FileHex(const std::string& AFileName);
