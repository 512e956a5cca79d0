// Name masks: "*" any run of characters ("\" included), "?" one character, [abc], [a-z] and
// [!abc] one character in or outside a set; letters match without regard to case. Any thread.
#pragma once
#include <string>

// Whether AName matches AMask; raises EMaskError for an unterminated "[".
bool MatchesMask(const std::string& AName, const std::string& AMask);
