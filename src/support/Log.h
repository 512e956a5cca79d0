// The two daily log writers. Callable from any thread; they never raise: a line that cannot
// be written is dropped.
#pragma once
#include <cstdint>
#include <string>

// Appends "[time][version][Source][Code]:Msg[#End#]" to <exe folder>log\<yyyymmdd><exe name>.Log.
void WriteLog(const std::string& Msg, const std::string& Source, int32_t Code);
// Appends "time[version]:Text" (WithTime non-zero) or Text alone to <exe folder>log\<yyyymmdd>.LOG.
void AppendLog(const std::string& Text, int32_t WithTime);
// What program exit does: later AppendLog calls write nothing.
void FinalizeAppendLog();
