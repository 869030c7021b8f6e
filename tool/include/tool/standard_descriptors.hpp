// SPDX-License-Identifier: MIT
#pragma once
// Keeps the files a program opens off descriptors 0, 1 and 2.

namespace tool {

// Fills each of descriptors 0, 1 and 2 that is closed with /dev/null, opened so that it
// fails as the closed descriptor did: read-only in 1 and 2, so that writing still fails,
// write-only in 0, so that reading still fails. Call it first thing in main, before any file
// is opened.
void GuardStandardDescriptors();

}  // namespace tool
