// SPDX-License-Identifier: MIT
#include "first_look.hpp"

#include <algorithm>

namespace texweave {
namespace {

// The groups whose marks the byte `byte` carries in tables k and k + 1.
unsigned Groups(const GroupTables& tables, std::size_t k, unsigned byte) {
  return tables.bits[k][byte & 15] & tables.bits[k + 1][byte >> 4];
}

// The last byte, which has no byte after it, where it is among the positions from `base`.
std::uint64_t LastByte(const GroupTables& tables, const unsigned char* p, std::size_t base,
                       std::size_t n) {
  // The subtraction cannot wrap, since a look requires base < n. With n = 70, the call at base 0
  // finds 69 out of its range and leaves the byte alone; the call at base 64 sets bit 5.
  if (n - 1 - base < kLookPositions && tables.oneByte[p[n - 1]]) {
    return std::uint64_t{1} << (n - 1 - base);
  }
  return 0;
}

std::uint64_t PortablePassing(const GroupTables& tables, const unsigned char* p, std::size_t base,
                              std::size_t n) {
  // Stops before the last byte, so that p[i + 1] stays inside the text; LastByte judges that one
  // by its own rule.
  const std::size_t end = std::min(n - 1, base + kLookPositions);
  std::uint64_t passing = 0;
  for (std::size_t i = base; i < end; ++i) {
    const unsigned groups = Groups(tables, 0, p[i]) & Groups(tables, 2, p[i + 1]);
    passing |= std::uint64_t{groups != 0} << (i - base);
  }
  return passing | LastByte(tables, p, base, n);
}

std::uint64_t PortablePassing3(const GroupTables& tables, const unsigned char* p, std::size_t base,
                               std::size_t n) {
  const std::size_t end = std::min(n - 1, base + kLookPositions);
  // For n = 1 the guard gives 0 where n - 2 would wrap to a huge count.
  const std::size_t whole = std::min(end, n >= 2 ? n - 2 : 0);  // with a third byte
  const auto& byByte = tables.byByte;
  std::uint64_t passing = 0;
  std::size_t i = base;
  for (; i < whole; ++i) {
    // A byte of the set has bit 8 in the first table, and the other two tables carry that bit for
    // every byte, so it passes whatever follows it. Any other byte needs one group's bit to
    // survive all three.
    const unsigned groups = byByte[0][p[i]] & byByte[1][p[i + 1]] & byByte[2][p[i + 2]];
    passing |= std::uint64_t{groups != 0} << (i - base);
  }
  // The last byte but one, by its two bytes.
  for (; i < end; ++i) {
    const unsigned groups = byByte[0][p[i]] & byByte[1][p[i + 1]];
    passing |= std::uint64_t{groups != 0} << (i - base);
  }
  return passing | LastByte(tables, p, base, n);
}

// The portable loops read nothing past n, so the same functions serve the entries with room.
constexpr FirstLook kPortable = {LookForm::kPortable, PortablePassing, PortablePassing,
                                 PortablePassing3, PortablePassing3};

// The widest form first.
std::vector<LookForm> Available() {
  std::vector<LookForm> forms;
#if defined(TEXWEAVE_X86_LOOKS)
  __builtin_cpu_init();  // for a first use from a static constructor
  if (__builtin_cpu_supports("avx2") != 0) forms.push_back(LookForm::kBy32);
  if (__builtin_cpu_supports("ssse3") != 0) forms.push_back(LookForm::kBy16);
#endif
  // Added unconditionally and last, so the list is never empty and front() in Chosen is the widest
  // form.
  forms.push_back(LookForm::kPortable);
  return forms;
}

const FirstLook*& Chosen() {
  // Set once, at the first call; handing out the pointer by reference lets ChooseLook replace it.
  static const FirstLook* chosen = &Look(Available().front());
  return chosen;
}

}  // namespace

void MakeByteTables(GroupTables& tables) {
  // The bit just above the eight group bits, which is why the entries are sixteen bits wide.
  constexpr unsigned kInSet = 1U << 8;
  for (unsigned byte = 0; byte < 256; ++byte) {
    // Table 6 answers with a bit for each high half, table 7 with the byte's own high half. For
    // 0x61 in the set, both entries hold bit 6, so the result is not zero.
    const bool inSet = tables.byteSet && Groups(tables, 6, byte) != 0;
    tables.byByte[0][byte] =
        static_cast<std::uint16_t>(Groups(tables, 0, byte) | (inSet ? kInSet : 0));
    tables.byByte[1][byte] = static_cast<std::uint16_t>(Groups(tables, 2, byte) | kInSet);
    tables.byByte[2][byte] = static_cast<std::uint16_t>(Groups(tables, 4, byte) | kInSet);
  }
}

const FirstLook& ChosenLook() { return *Chosen(); }

std::vector<LookForm> LookForms() {
  std::vector<LookForm> forms = Available();
  std::reverse(forms.begin(), forms.end());
  return forms;
}

const FirstLook& Look(LookForm form) {
  switch (form) {
#if defined(TEXWEAVE_X86_LOOKS)
    case LookForm::kBy16: return LookBy16();
    case LookForm::kBy32: return LookBy32();
#endif
    // Also takes the wider forms in a build that lacks them.
    default: return kPortable;
  }
}

bool ChooseLook(LookForm form) {
  const std::vector<LookForm> forms = Available();
  // Refuses a form before Look is asked for it, as the processor might not run its instructions.
  if (std::find(forms.begin(), forms.end(), form) == forms.end()) return false;
  Chosen() = &Look(form);
  return true;
}

const char* LookName(LookForm form) {
  switch (form) {
    case LookForm::kBy16: return "16 bytes";
    case LookForm::kBy32: return "32 bytes";
    default: return "portable";
  }
}

}  // namespace texweave
