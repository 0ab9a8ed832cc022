#include "forms/check_state.h"

#include <QCheckBox>

namespace morvane {

CheckState checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return CheckState::Ticked;
    case Qt::PartiallyChecked:
        return CheckState::Greyed;
    default:
        return CheckState::Unticked;
    }
}

void setCheckValue(QCheckBox* box, CheckState value) {
    if (value == CheckState::Greyed) {
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(value == CheckState::Ticked ? Qt::Checked : Qt::Unchecked);
    // Only a preset can grey a box; once it holds 0 or 1 again a click just ticks.
    box->setTristate(false);
}

} // namespace morvane
