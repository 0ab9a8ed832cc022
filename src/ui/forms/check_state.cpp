#include "forms/check_state.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>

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

#if QT_CONFIG(accessibility)
namespace {

// A caption as read out: "&&" is an ampersand, a lone "&" marks the mnemonic.
QString withoutMnemonic(QString caption) {
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] == QLatin1Char('&')) caption.remove(i, 1);
    return caption;
}

// A check box as a screen reader sees it: its caption, its state (a greyed
// box reads as mixed, so that the tick its toggle gives is a change) and a
// toggle that clicks it.
class CheckBoxAccess final : public QAccessibleWidget {
  public:
    explicit CheckBoxAccess(QCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->checkState() == Qt::Checked;
        state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        state.pressed = box()->isDown();
        return state;
    }
    QString text(QAccessible::Text t) const override {
        QString text;
        if (t == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty()) text = withoutMnemonic(box()->text());
        } else if (t == QAccessible::Accelerator) {
            text = QKeySequence::mnemonic(box()->text()).toString(QKeySequence::NativeText);
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != toggleAction()) {
            QAccessibleWidget::doAction(action);
        } else if (widget()->isEnabled()) {
            box()->click();
        }
    }

  private:
    QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }
};

QAccessibleInterface* checkBoxAccess(const QString& className, QObject* object) {
    if (className != QLatin1String("QCheckBox") || !object || !object->isWidgetType())
        return nullptr;
    return new CheckBoxAccess(static_cast<QCheckBox*>(object));
}

} // namespace
#endif

void clickOnAccessibleToggle() {
#if QT_CONFIG(accessibility)
    // The factory installed last is asked first, before Qt's own.
    QAccessible::installFactory(checkBoxAccess);
#endif
}

} // namespace morvane
