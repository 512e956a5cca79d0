// One generator for the process, seeded once from the system's entropy. Any thread.
#include "Random.h"

#include <mutex>
#include <random>

int RandomInt(int ARange) {
    if (ARange <= 0) return 0;
    static std::mutex lock;
    static std::mt19937 gen{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    return std::uniform_int_distribution<int>(0, ARange - 1)(gen);
}
