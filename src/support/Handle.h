// Move-only owner of one operating-system resource. Any thread.
// Traits: using Type = ...; static Type Invalid(); static void Close(Type).
#pragma once
#include <utility>

// Owns at most one value of Traits::Type and closes it through Traits::Close when replaced or
// destroyed; copying is forbidden so exactly one owner closes it.
template <class Traits>
class TUniqueHandle {
public:
    using Type = typename Traits::Type;
    TUniqueHandle() noexcept : FValue(Traits::Invalid()) {}
    explicit TUniqueHandle(Type AValue) noexcept : FValue(AValue) {}
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;
    // Takes the value from AOther, which is left holding the invalid value and closes nothing.
    TUniqueHandle(TUniqueHandle&& AOther) noexcept : FValue(AOther.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& AOther) noexcept {
        // Self-assignment is skipped; otherwise the current value is closed and AOther's taken.
        if (this != &AOther) Reset(AOther.Release());
        return *this;
    }
    ~TUniqueHandle() { Reset(); }

    Type Get() const noexcept { return FValue; }
    bool Valid() const noexcept { return FValue != Traits::Invalid(); }
    explicit operator bool() const noexcept { return Valid(); }
    // Hands the value to the caller without closing it; this object then holds the invalid value.
    Type Release() noexcept { return std::exchange(FValue, Traits::Invalid()); }
    void Reset(Type AValue = Traits::Invalid()) noexcept {
        // The new value is stored before the old one is closed, and the invalid value is never
        // passed to Traits::Close.
        Type old = std::exchange(FValue, AValue);
        if (old != Traits::Invalid()) Traits::Close(old);
    }

private:
    Type FValue;
};
