// The common exception base of the program and its few descendants. Any thread.
#pragma once
#include <stdexcept>
#include <string>

// Base of every exception the program raises on purpose. Job threads tell it from any other
// thrown object (which they do not catch).
class Exception : public std::exception {
public:
    explicit Exception(std::string AMessage) : FMessage(std::move(AMessage)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

// Silent abort: a job ends without anything being reported.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// File could not be created, opened, read or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};
class EFCreateError : public EFileError {
public:
    using EFileError::EFileError;
};
class EFOpenError : public EFileError {
public:
    using EFileError::EFileError;
};
class EWriteError : public EFileError {
public:
    using EFileError::EFileError;
};
class EReadError : public EFileError {
public:
    using EFileError::EFileError;
};

// A named resource of the program is missing.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A system call failed; the message carries the system's text.
class EOSError : public Exception {
public:
    using Exception::Exception;
};
