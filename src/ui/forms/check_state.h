#pragma once

#include "launch/launch_options.h"

class QCheckBox;

namespace morvane {

// What a check box holds, and setting it; only Greyed makes it three-state.
CheckState checkValue(const QCheckBox* box);
void setCheckValue(QCheckBox* box, CheckState value);

// Gives every check box made from now on an accessible "Toggle" that does
// what a click does. Qt's own sets the box to the opposite of isChecked(),
// which unticks a greyed box where a click ticks it. Installed once.
void clickOnAccessibleToggle();

} // namespace morvane
