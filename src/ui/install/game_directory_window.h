#pragma once

#include "forms/directory_list.h"

#include <QWidget>

class QComboBox;

namespace morvane {

class Prompts;

// "Set game directory": picks the game directory with a drive list and a
// directory list. Shown without blocking the main window; Save and Back only hide it.
class GameDirectoryWindow : public QWidget {
    Q_OBJECT
  public:
    GameDirectoryWindow(Prompts& prompts, QWidget* parent);
    void showCentred();

  signals:
    // Save: the folder shown, with its closing separator.
    void directoryChosen(const QString& directory);

  private slots:
    void openDrive();
    void save();
    void back();

  private:
    QString driveOf(const QString& path) const;
    void selectDrive(const QString& drive);

    Prompts& prompts_;
    QComboBox* driveBox_;
    DirectoryList* directoryList_;
    bool shownOnce_ = false;
};

} // namespace morvane
