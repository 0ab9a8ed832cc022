#include "forms/keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace morvane {

namespace {

// Runs an action on a key pressed without modifiers (the keypad's Enter
// counts as Return).
class KeyFilter : public QObject {
  public:
    KeyFilter(QObject* parent, Qt::Key key, std::function<void(QObject*)> action)
        : QObject(parent), key_(key), action_(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* press = static_cast<const QKeyEvent*>(event);
        const int key = press->key() == Qt::Key_Enter ? Qt::Key_Return : press->key();
        if (key != key_ || (press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        action_(watched);
        return true;
    }

  private:
    int key_;
    std::function<void(QObject*)> action_;
};

} // namespace

void pressButtonsOnReturn(QWidget* window) {
    // Only push and picture buttons are pressed. A check box is changed by
    // Space alone: Return on it is taken here, so nothing else acts on it.
    auto* filter = new KeyFilter(window, Qt::Key_Return, [](QObject* watched) {
        QAbstractButton* button = qobject_cast<QPushButton*>(watched);
        if (!button) button = qobject_cast<QToolButton*>(watched);
        if (button && button->isEnabled()) button->click();
    });
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        button->installEventFilter(filter);
}

void runOnReturn(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new KeyFilter(widget, Qt::Key_Return,
                                             [action = std::move(action)](QObject*) { action(); }));
}

void closeOnEscape(QWidget* window, QAbstractButton* button) {
    // A filter on every widget of the window rather than a shortcut: it works
    // wherever the focus is, also before the window manager has activated it.
    auto* filter = new KeyFilter(window, Qt::Key_Escape, [button](QObject*) { button->click(); });
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

} // namespace morvane
