// SPDX-License-Identifier: MIT
#pragma once
// Allocation with a fatal failure path: callers never see a failed request.
#include <cstddef>
#include <cstdint>

namespace kit {

// A block of `size` bytes. When none can be had: two tones (1000 Hz, then 2000 Hz, 1000 ms
// each), "<tag>(<line>): Malloc of <size> bytes failed...\n" on standard error, exit 255.
void* Allocate(std::size_t size, const char* tag, std::int32_t line);
void Release(void* block);

// Tests make requests fail by installing a heap of their own; nullptr restores malloc.
using HeapRequest = void* (*)(std::size_t size);
void SetHeapForTesting(HeapRequest heap);

}  // namespace kit
