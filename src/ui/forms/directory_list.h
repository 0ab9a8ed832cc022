#pragma once

#include <QListWidget>

namespace morvane {

// The rows above a directory's entries: its root ("/", "C:\", "\\server\share\",
// "\\?\C:\") and each directory below it down to the directory itself, each
// as a full path.
QStringList directoryAncestry(const QString& path);

// A directory list: the open directory with the directories above it, then
// its sub-directories. A double-click opens an entry; a single click only
// highlights it.
class DirectoryList : public QListWidget {
    Q_OBJECT
  public:
    explicit DirectoryList(QWidget* parent = nullptr);
    // Opens the directory; false, and nothing changed, when it cannot be listed.
    bool open(const QString& path);
    QString path() const { return path_; }

  public slots:
    // Opens the directory the entry names, as a double-click on it does.
    void openEntry(QListWidgetItem* item);

  private:
    QString path_;
};

} // namespace morvane
