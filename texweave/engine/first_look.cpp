// SPDX-License-Identifier: MIT
#include "first_look.hpp"

#include <algorithm>

namespace texweave {
namespace {

// The groups whose marks the byte `byte` carries in tables k and k + 1.
unsigned Groups(const GroupTables& tables, std::size_t k, unsigned byte) {
  return tables.bits[k][byte & 15] & tables.bits[k + 1][byte >> 4];
}

template <std::size_t kBytes>
std::uint64_t PortablePassing(const GroupTables& tables, const unsigned char* p, std::size_t base,
                              std::size_t n) {
  const std::size_t end = std::min(n - 1, base + kLookPositions);
  std::uint64_t passing = 0;
  for (std::size_t i = base; i < end; ++i) {
    unsigned groups = Groups(tables, 0, p[i]) & Groups(tables, 2, p[i + 1]);
    if (kBytes == 3) {
      // The last byte but one has no third byte.
      if (i + 2 < n) groups &= Groups(tables, 4, p[i + 2]);
      if (tables.byteSet) groups |= Groups(tables, 6, p[i]);
    }
    passing |= std::uint64_t{groups != 0} << (i - base);
  }
  // The last byte, which has no byte after it.
  if (n - 1 - base < kLookPositions && tables.oneByte[p[n - 1]]) {
    passing |= std::uint64_t{1} << (n - 1 - base);
  }
  return passing;
}

constexpr FirstLook kPortable = {LookForm::kPortable, PortablePassing<2>, PortablePassing<2>,
                                 PortablePassing<3>, PortablePassing<3>};

// The widest form first.
std::vector<LookForm> Available() {
  std::vector<LookForm> forms;
#if defined(TEXWEAVE_X86_LOOKS)
  __builtin_cpu_init();  // for a first use from a static constructor
  if (__builtin_cpu_supports("avx2") != 0) forms.push_back(LookForm::kBy32);
  if (__builtin_cpu_supports("ssse3") != 0) forms.push_back(LookForm::kBy16);
#endif
  forms.push_back(LookForm::kPortable);
  return forms;
}

const FirstLook*& Chosen() {
  static const FirstLook* chosen = &Look(Available().front());
  return chosen;
}

}  // namespace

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
    default: return kPortable;
  }
}

bool ChooseLook(LookForm form) {
  const std::vector<LookForm> forms = Available();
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
