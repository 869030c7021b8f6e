// SPDX-License-Identifier: MIT
#include "change_list.hpp"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "memory.hpp"

namespace texweave {
namespace {

// A counted copy of `text` of its own, NUL-terminated.
char* CountedCopy(std::string_view text) {
  auto* copy = static_cast<char*>(CountedAllocate(text.size() + 1));
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

void ReleaseEntry::operator()(ChangeEntry* entry) const {
  std::free(entry->from);
  std::free(entry->to);
  // Append builds the entry by placement new in malloc memory, so it is destroyed by hand and then
  // freed; delete would not match.
  entry->~ChangeEntry();
  std::free(entry);
}

ChangeList::~ChangeList() {
  for (ChangeEntry* entry = head_; entry != nullptr;) {
    ChangeEntry* next = entry->next;
    ReleaseEntry()(entry);
    entry = next;
  }
}

ChangeEntry** ChangeList::FindSlot(std::string_view from) {
  // The mask stands in for a modulo because the table size is a power of two: 16, then doubled.
  // The table must not be empty, and the probe ends because Append keeps at least half the slots
  // free.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = HashOf(from) & mask;; i = (i + 1) & mask) {
    ChangeEntry*& slot = slots_[i];
    if (slot == nullptr || slot->From() == from) return &slot;
  }
}

void ChangeList::Grow() {
  const std::size_t count = slots_.empty() ? 16 : slots_.size() * 2;
  std::vector<ChangeEntry*> old;
  try {
    old.assign(count, nullptr);
  } catch (const std::bad_alloc&) {
    ListGrowthFailed(count * sizeof(ChangeEntry*));
  }
  // The new table is filled only after its allocation succeeded; the swap leaves the old slots in
  // `old` to be placed again under the wider mask.
  old.swap(slots_);
  for (ChangeEntry* entry : old) {
    if (entry != nullptr) *FindSlot(entry->From()) = entry;
  }
}

// Backward-shift deletion keeps every probe chain unbroken without tombstones.
void ChangeList::EraseSlot(ChangeEntry** slot) {
  const std::size_t mask = slots_.size() - 1;
  auto hole = static_cast<std::size_t>(slot - slots_.data());
  slots_[hole] = nullptr;
  for (std::size_t i = (hole + 1) & mask; slots_[i] != nullptr; i = (i + 1) & mask) {
    const std::size_t home = HashOf(slots_[i]->From()) & mask;
    // The entry may move into the hole when its home is not in the open range (hole, i].
    const bool homeInRange = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
    // With 16 slots, hole 14 and i 1, an entry whose home is 15 stays, as its probe never crosses
    // the hole; one whose home is 14 moves back.
    if (!homeInRange) {
      slots_[hole] = slots_[i];
      slots_[i] = nullptr;
      hole = i;
    }
  }
}

RemovedEntry ChangeList::Remove(std::string_view from) {
  if (slots_.empty()) return nullptr;
  ChangeEntry** slot = FindSlot(from);
  ChangeEntry* entry = *slot;
  if (entry == nullptr) return nullptr;
  EraseSlot(slot);
  (entry->prev != nullptr ? entry->prev->next : head_) = entry->next;
  (entry->next != nullptr ? entry->next->prev : tail_) = entry->prev;
  entry->prev = entry->next = nullptr;
  --size_;
  return RemovedEntry(entry);
}

ChangeEntry& ChangeList::Append(std::string_view from, std::string_view to) {
  auto* entry = new (CountedAllocate(sizeof(ChangeEntry))) ChangeEntry;
  entry->from = CountedCopy(from);
  entry->fromLength = from.size();
  entry->to = CountedCopy(to);
  entry->toLength = to.size();
  // With 16 slots the eighth entry still fits and the ninth doubles the table. Growing comes
  // before FindSlot, because it would invalidate the slot pointer.
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  *FindSlot(entry->From()) = entry;
  entry->prev = tail_;
  (tail_ != nullptr ? tail_->next : head_) = entry;
  tail_ = entry;
  ++size_;
  return *entry;
}

}  // namespace texweave
