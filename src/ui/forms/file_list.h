#pragma once

#include "storage/name_list.h"

#include <QListView>
#include <QString>

namespace morvane {

class NameListModel;

// A list of the preset files of one directory: names that match "*.lpr*",
// sorted by name, hidden files left out.
// A view over the names as listed, so that a folder of a hundred thousand
// presets costs no row object per name and lays out only the rows in sight.
class FileList : public QListView {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    // Shows the directory; false (and the list unchanged) when it cannot be listed.
    bool setDirectory(const QString& directory);
    // The same with the names already listed (and sorted) for that directory.
    void setDirectory(const QString& directory, NameList names);
    // The directory shown, without a closing separator (a root keeps its own).
    QString directory() const { return directory_; }
    // The selected file name, empty when nothing is selected.
    QString selectedName() const;
    // Lists the directory again as it is now.
    void refresh();
    // The row that shows `name`, or -1.
    int row(const QString& name) const;

  private:
    NameListModel* names_;
    QString directory_;
};

} // namespace morvane
