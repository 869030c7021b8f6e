// SPDX-License-Identifier: MIT
#pragma once
// The first look of the matcher with few texts, which tells the positions of a line where one
// of them may begin: the loop that wider registers make faster. It comes in forms: the
// portable one, which is also what every other form must compute bit for bit, and those for
// the registers of some processors. The widest form that the build and the processor have is
// chosen at the first use.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace texweave {

// Tables of a bit for each group of texts (eight groups): by the low and the high half of a
// position's byte, then of the byte after it, then of the one after that. A look by two bytes
// reads the first four tables, a look by three the first six; a position passes when every
// table read gives one group its bit. Where `byteSet` is true, a look by three also lets
// through the bytes of a set (up to 127) that tables 6 and 7 hold: by the low half of a byte,
// a bit for each high half up to 7; by the high half, that half's bit. Near the end of the
// text a look reads what is there: the last byte but one passes by the first four tables or
// the set, and the last byte, which has no byte after it, passes when a text of one byte
// begins with it.
struct GroupTables {
  alignas(16) unsigned char bits[8][16];
  bool oneByte[256];
  bool byteSet;
  // The same by whole bytes, for the portable look by three, which reads one table for each
  // byte in place of two (MakeByteTables): for each byte, the groups of tables 0 and 1, 2 and
  // 3, and 4 and 5; bit 8 of the first says the byte is in the set, and is set in the others.
  std::uint16_t byByte[3][256];
};

// Makes `byByte` from the other tables of `tables`: after they change, before a look by three.
void MakeByteTables(GroupTables& tables);

// The positions that one call of a look covers.
inline constexpr std::size_t kLookPositions = 64;
// The bytes behind a text that a look with room may read.
inline constexpr std::size_t kLookRoom = 32;

enum class LookForm { kPortable, kBy16, kBy32 };

struct FirstLook {
  using Passing = std::uint64_t (*)(const GroupTables& tables, const unsigned char* p,
                                    std::size_t base, std::size_t n);
  LookForm form;
  // Bit k for position base + k, of the kLookPositions from `base` of the n at `p`, where a
  // text may begin by the tables, looking at two bytes. Reads p[0, n). REQUIRES: base < n.
  Passing passing;
  // `passing`, for a text with kLookRoom bytes readable behind it, which it may read.
  Passing passingWithRoom;
  // The same, looking at three bytes: half again the work, and far fewer positions let
  // through where texts share their first two bytes with common words.
  Passing passing3;
  Passing passing3WithRoom;
};

// The form in use: the widest that the processor has, unless ChooseLook picked another.
const FirstLook& ChosenLook();
// The forms that this build has for this processor, the portable one first.
std::vector<LookForm> LookForms();
// The form `form`. REQUIRES: it is one of LookForms().
const FirstLook& Look(LookForm form);
// Makes `form` the one in use from now on, for tests and fuzzing: a matcher keeps the form it
// was made with. Returns false, changing nothing, where the form is not one of LookForms().
bool ChooseLook(LookForm form);
// "portable", "16 bytes" or "32 bytes".
const char* LookName(LookForm form);

// The forms for x86 processors, in a build with them: by sixteen bytes, where the processor
// looks up sixteen bytes at a time in a table of sixteen, and by thirty-two.
const FirstLook& LookBy16();
const FirstLook& LookBy32();

}  // namespace texweave
