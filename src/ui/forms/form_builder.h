#pragma once

#include "forms/form_layout.h"

#include <QHash>
#include <QString>
#include <QWidget>

namespace morvane {

// The widgets a table built, by name.
class Form {
  public:
    // The widget of that name and kind; a name the table does not have, or
    // a widget of another kind, is a fault of the program and ends it.
    template <typename T = QWidget> T* get(const char* name) const {
        T* w = qobject_cast<T*>(byName_.value(QString::fromLatin1(name)));
        if (!w) qFatal("no control %s of the kind asked for", name);
        return w;
    }
    void add(QWidget* w) { byName_.insert(w->objectName(), w); }

  private:
    QHash<QString, QWidget*> byName_;
};

// Builds every control of `layout` on `client`: kind, caption (translated in
// the layout's context), place, frame, font, icon, accessible name, buddy.
Form buildForm(QWidget* client, const WindowLayout& layout);

} // namespace morvane
