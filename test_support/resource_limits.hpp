// SPDX-License-Identifier: MIT
#pragma once
// For Run::beforeExec: the program starts with a resource limited, as `ulimit` would leave it
// (RLIMIT_AS for memory, RLIMIT_NOFILE for descriptors).
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace kittest {

inline std::function<void()> LimitResource(int resource, rlim_t value) {
  return [resource, value] {
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0) _exit(125);
  };
}

}  // namespace kittest
