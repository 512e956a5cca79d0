// The process's random generator. Any thread.
#pragma once

// A whole number from 0 to ARange - 1, uniformly drawn (0 when ARange <= 0).
int RandomInt(int ARange);
