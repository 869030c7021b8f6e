// SPDX-License-Identifier: MIT
#include "kit/alloc.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/tone.hpp"

namespace kit {
namespace {

std::atomic<HeapRequest> g_heap{nullptr};

}  // namespace

void* Allocate(std::size_t size, const char* tag, std::int32_t line) {
  const HeapRequest heap = g_heap.load();
  // A request for nothing still gets a block of its own, as callers free what they get.
  void* block = heap != nullptr ? heap(size) : std::malloc(size != 0 ? size : 1);
  if (block != nullptr) return block;
  platform::Tone(1000, 1000);
  platform::Tone(2000, 1000);
  std::fprintf(stderr, "%s(%d): Malloc of %lu bytes failed...\n", tag != nullptr ? tag : "",
               static_cast<int>(line), static_cast<unsigned long>(size));
  std::exit(255);
}

void Release(void* block) { std::free(block); }

void SetHeapForTesting(HeapRequest heap) { g_heap.store(heap); }

}  // namespace kit
