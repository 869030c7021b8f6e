// SPDX-License-Identifier: MIT
#pragma once
// The change list: From/To pairs in the order in which they were last defined, no two with the
// same From text. An empty From text makes a blank-line entry.
#include <cstddef>
#include <cstdint>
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

// Told of every entry that joins or leaves a list, so that a user can follow its changes one
// by one instead of reading the whole list again.
class ChangeListObserver {
 public:
  virtual ~ChangeListObserver() = default;
  virtual void Appended(ChangeEntry& entry) = 0;
  virtual void Removing(ChangeEntry& entry) = 0;  // the entry is still whole
};

class ChangeList {
 public:
  ChangeList() = default;
  ~ChangeList();
  ChangeList(const ChangeList&) = delete;
  ChangeList& operator=(const ChangeList&) = delete;

  // Removes the entry with this From text, if there is one.
  void Remove(std::string_view from);
  // Appends a new entry with a use count of 0. REQUIRES: no entry has this From text.
  // Three counted allocations: the entry, the From copy, the To copy.
  ChangeEntry& Append(std::string_view from, std::string_view to);

  const ChangeEntry* Head() const { return head_; }
  ChangeEntry* Head() { return head_; }
  bool Empty() const { return head_ == nullptr; }
  std::size_t Size() const { return size_; }
  // Grows with every change of the list's entries, so users know when to look again.
  std::uint64_t Generation() const { return generation_; }
  // One observer at a time; null for none. It must stay until it is replaced or removed.
  void SetObserver(ChangeListObserver* observer) { observer_ = observer; }
  ChangeListObserver* Observer() const { return observer_; }

 private:
  // From text -> entry, open addressing with linear probing.
  ChangeEntry** FindSlot(std::string_view from);
  void Grow();
  void EraseSlot(ChangeEntry** slot);

  ChangeEntry* head_ = nullptr;
  ChangeEntry* tail_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<ChangeEntry*> slots_;
  ChangeListObserver* observer_ = nullptr;
};

}  // namespace texweave
