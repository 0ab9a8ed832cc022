#pragma once

#include "system/name_list.h"

#include <QListView>
#include <QString>

namespace morvane {

class NameListModel;

// A list of preset file names: names that match "*.lpr*", sorted by name,
// hidden files left out. In the main window it shows the names the session
// lists for its preset folder, which the session alone holds.
// A view over the names as listed, so that a folder of a hundred thousand
// presets costs no row object per name and lays out only the rows in sight.
class FileList : public QListView {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    // Shows the names, already listed and sorted.
    void setNames(NameList names);
    // The selected file name, empty when nothing is selected.
    QString selectedName() const;
    // The row that shows `name`, or -1.
    int row(const QString& name) const;

  private:
    NameListModel* names_;
};

} // namespace morvane
