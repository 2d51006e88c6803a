#pragma once

// The bytes the program holds on the heap, counted by its operator new and delete (HeapCount.cpp,
// linked into a benchmark that reports the memory its measured work held).
namespace vorn::bench {

long long HeapHeld();
// The most held since the last reset.
long long HeapPeak();
// Starts a new peak from what is held now.
void ResetHeapPeak();

} // namespace vorn::bench
