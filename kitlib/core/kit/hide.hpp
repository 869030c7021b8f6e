// SPDX-License-Identifier: MIT
#pragma once
// Text hiding: a length-keeping, reversible transform that never makes a NUL and keeps
// printable characters printable. The transform is described in kitlib.h.
#include <span>

namespace kit {

void Hide(int key, std::span<char> text);
void Reveal(int key, std::span<char> text);

}  // namespace kit
