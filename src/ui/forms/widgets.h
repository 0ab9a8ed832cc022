#pragma once

#include "info/project_info.h"
#include "launch/launch_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QString>
#include <QStringListModel>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

namespace morvane {

// The program's title as message boxes show it.
inline QString programTitle() {
    return QCoreApplication::translate("Morvane", kProgramTitle);
}

// Text crosses between Qt and core here only: core holds the system's 8-bit
// text. Any bytes come back unchanged from fromLocal and toLocal, also names
// and settings that are not valid in the system's encoding.
std::string toLocal(const QString& s);
QString fromLocal(const std::string& s);
QStringList fromLocal(const std::vector<std::string>& list);

// Qt hands out paths with "/" (dialogs, QDir, QStorageInfo); the launcher
// shows and stores the platform's own separator. Every such path goes
// through nativePath; withSeparators is the same with the separator given,
// so that it can be checked with Windows paths anywhere.
QString withSeparators(QString path, QChar separator);
QString nativePath(const QString& path);
// The core's path join, for paths the window holds.
QString joinPath(const QString& dir, const QString& name);

// Gives an editable combo box a plain list of strings as its model, which
// takes a hundred thousand favourites or mods without a row object each, and
// replaces all its entries at once.
void usePlainEntries(QComboBox* box);
void setEntries(QComboBox* box, const QStringList& entries);

// What a check box holds, and setting it; only Greyed makes it three-state.
CheckState checkValue(const QCheckBox* box);
void setCheckValue(QCheckBox* box, CheckState value);

// Narrows a caption's font just enough to fit `width` pixels, when it would not.
void fitCaption(QWidget* widget, const QString& caption, int width);

// A large button with a small image above a bold caption.
QToolButton* makePictureButton(QWidget* parent, const QString& iconPath, const QString& caption,
                               const QSize& iconSize);

// A list of the preset files of one directory: names that match "*.lpr*",
// sorted by name, hidden files left out.
// A view over a plain list of names, so that a folder of a hundred thousand
// presets costs no row object per name and lays out only the rows in sight.
class FileList : public QListView {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    // Shows the directory; false (and the list unchanged) when it cannot be listed.
    bool setDirectory(const QString& directory);
    // The same with the names already listed (and sorted) for that directory.
    void setDirectory(const QString& directory, const QStringList& names);
    // The directory shown, without a closing separator (a root keeps its own).
    QString directory() const { return directory_; }
    // The selected file name, empty when nothing is selected.
    QString selectedName() const;
    // Lists the directory again as it is now.
    void refresh();

    int count() const;
    QString name(int row) const;
    // The row that shows `name`, or -1.
    int row(const QString& name) const;
    int currentRow() const;
    // Selects the row and makes it current, as a click does; -1 selects none.
    void setCurrentRow(int row);
    QRect rowRect(int row) const;

  private:
    QStringListModel* names_;
    QString directory_;
};

} // namespace morvane

namespace morvane {
// A fixed-size window with a close box but neither a minimise nor a maximise box.
inline constexpr Qt::WindowFlags kFixedWindow =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Places a top-level window in the middle of its screen.
void centreOnScreen(QWidget* window);

// Return and Enter press the focused button, as Space does, on every button
// of `window` (buttons on Windows work so).
void pressButtonsOnReturn(QWidget* window);
// Return and Enter on `widget` run `action`, as a double-click on a list does.
void runOnReturn(QWidget* widget, std::function<void()> action);
// Escape in `window` runs `action`, its own Close or Back.
void closeOnEscape(QWidget* window, std::function<void()> action);
// A frame that hides whatever lies below it, caption band included.
class CoveringFrame : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that reports a click, for links.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
} // namespace morvane

namespace morvane {
// The launcher's application font: 8.25-point sans-serif, with Arial-like
// metrics where such a font is installed, so every caption fits its box.
void applyLauncherFont();
// The frame look: the caption sits on the frame's top border.
QString frameStyle();
} // namespace morvane
