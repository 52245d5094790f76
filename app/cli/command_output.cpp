#include "app/cli/command_output.h"

#include <ostream>

namespace tolvane {

void CommandOutput::Write(std::ostream& out) const {
  if (mJson) {
    out << mObject.dump() << '\n';
    return;
  }
  for (const auto& line : mLines) out << line << '\n';
}

}  // namespace tolvane
