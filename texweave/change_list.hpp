// SPDX-License-Identifier: MIT
#pragma once
// The change list: From/To pairs in the order in which they were last defined, no two with the
// same From text. An empty From text makes a blank-line entry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace texweave {

struct ChangeEntry {
  ChangeEntry* next = nullptr;
  ChangeEntry* prev = nullptr;
  char* from = nullptr;  // copies of their own, NUL-terminated; may hold NUL bytes
  char* to = nullptr;
  std::size_t fromLength = 0;
  std::size_t toLength = 0;
  std::int64_t useCount = 0;

  std::string_view From() const { return {from, fromLength}; }
  std::string_view To() const { return {to, toLength}; }
};

// Frees an entry that has left its list, with its texts.
struct ReleaseEntry {
  void operator()(ChangeEntry* entry) const;
};
// An entry taken out of its list, whole until it is dropped.
using RemovedEntry = std::unique_ptr<ChangeEntry, ReleaseEntry>;

// What one definition did to the list, for whoever keeps something of each entry (the change
// engine's rules): the entry it took out, if any, and the entry it appended, if any.
struct ListChange {
  RemovedEntry removed;
  ChangeEntry* appended = nullptr;
};

class ChangeList {
 public:
  ChangeList() = default;
  ~ChangeList();
  ChangeList(const ChangeList&) = delete;
  ChangeList& operator=(const ChangeList&) = delete;

  // Takes the entry with this From text out of the list, if there is one.
  RemovedEntry Remove(std::string_view from);
  // Appends a new entry with a use count of 0. REQUIRES: no entry has this From text.
  // Three counted allocations: the entry, the From copy, the To copy.
  ChangeEntry& Append(std::string_view from, std::string_view to);

  const ChangeEntry* Head() const { return head_; }
  ChangeEntry* Head() { return head_; }
  bool Empty() const { return head_ == nullptr; }
  std::size_t Size() const { return size_; }

 private:
  // From text -> entry, open addressing with linear probing.
  ChangeEntry** FindSlot(std::string_view from);
  void Grow();
  void EraseSlot(ChangeEntry** slot);

  ChangeEntry* head_ = nullptr;
  ChangeEntry* tail_ = nullptr;
  std::size_t size_ = 0;
  std::vector<ChangeEntry*> slots_;
};

}  // namespace texweave
