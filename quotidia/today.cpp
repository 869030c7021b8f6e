// SPDX-License-Identifier: MIT
#include "today.hpp"

#include <cerrno>

#include "exit_codes.hpp"
#include "messages.hpp"
#include "platform/clock.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace quotidia {

int ReadToday(int& day, int& month, int& year) {
  errno = 0;
  platform::DateTime now;
  if (!platform::LocalDateTime(now)) {
    // The clock gives no code of its own; errno tells why, when it says anything.
    const auto code = static_cast<unsigned long>(errno != 0 ? errno : 1);
    tool::Say(messages::kNoDate, code);
    return kExitNoDate;
  }
  day = now.day;
  month = now.month;
  year = static_cast<int>(now.year % 100);
  return tool::kGoOn;
}

}  // namespace quotidia
