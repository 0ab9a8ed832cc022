#pragma once

#include "launch/launch_options.h"

class QCheckBox;

namespace morvane {

// What a check box holds, and setting it; only Greyed makes it three-state.
CheckState checkValue(const QCheckBox* box);
void setCheckValue(QCheckBox* box, CheckState value);

} // namespace morvane
