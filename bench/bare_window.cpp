// The startup baseline: a plain Qt Widgets window with about as many controls
// as the launcher's main window (frames, labels, text boxes, combo boxes, check
// boxes, buttons, a list, a menu bar), built and shown the ordinary way.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Builds a fixed-size window from stock Qt widgets at hard-coded pixel positions and runs the
// event loop until it ends. The work goes through one helper, which creates a widget under a given
// parent and returns it, so a group box can in turn become the parent of the controls inside it.
// Coordinates are therefore relative to the enclosing box, not to the window. No signal is
// connected, so the buttons and menu entries trigger no code here. Each parent deletes its
// children.
template <typename W, typename... Args>
W* place(QWidget* parent, int x, int y, int w, int h, Args&&... args) {
    // The parent goes last because Qt constructors take it after the text, as in QLabel(text,
    // parent); with no extra arguments this becomes W(parent).
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

int main(int argc, char* argv[]) {
    // Must exist before the first widget; declared before the window, it is also destroyed after
    // it.
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);

    auto* files = place<QGroupBox>(client, 8, 8, 217, 353, QStringLiteral("Files"));
    place<QListWidget>(files, 8, 20, 201, 253);
    place<QPushButton>(files, 8, 288, 97, 25, QStringLiteral("Choose"));
    place<QPushButton>(files, 112, 288, 97, 25, QStringLiteral("Reload"));
    place<QPushButton>(files, 8, 320, 57, 25, QStringLiteral("Open"));
    place<QPushButton>(files, 80, 320, 57, 25, QStringLiteral("Remove"));
    place<QPushButton>(files, 152, 320, 57, 25, QStringLiteral("Store"));

    auto* paths = place<QGroupBox>(client, 232, 8, 305, 81, QStringLiteral("Paths"));
    place<QLabel>(paths, 8, 24, 81, 17, QStringLiteral("Program:"));
    place<QLineEdit>(paths, 88, 24, 169, 19);
    place<QPushButton>(paths, 264, 24, 25, 17, QStringLiteral("..."));
    place<QLabel>(paths, 8, 48, 89, 17, QStringLiteral("Folder:"));
    place<QLineEdit>(paths, 88, 48, 169, 19);
    place<QPushButton>(paths, 264, 48, 25, 17, QStringLiteral("..."));

    auto* options = place<QGroupBox>(client, 232, 96, 297, 265, QStringLiteral("Options"));
    place<QLabel>(options, 8, 16, 65, 17, QStringLiteral("Profile:"));
    // The helper returns the concrete type, so QComboBox's own setters can be chained.
    place<QComboBox>(options, 80, 16, 201, 21)->setEditable(true);
    place<QPushButton>(options, 80, 43, 201, 17, QStringLiteral("Look for profiles"));
    const char* ticks[] = {"Show log", "Whole screen", "Extra keys", "Short start", "Frame limit:"};
    // Rows are 24 pixels apart, at y = 64, 88, 112, 136 and 160. The last box is only 153 wide,
    // ending at x = 161, which leaves room for the number field at x = 184 on the same row.
    for (int i = 0; i < 5; ++i)
        place<QCheckBox>(options, 8, 64 + 24 * i, i == 4 ? 153 : 257, 17,
                         QString::fromLatin1(ticks[i]));
    place<QLineEdit>(options, 184, 160, 25, 19, QStringLiteral("60"));
    place<QLabel>(options, 208, 160, 33, 17, QStringLiteral("per s"));
    place<QLabel>(options, 8, 184, 257, 17, QStringLiteral("Address"));
    place<QComboBox>(options, 8, 200, 161, 21)->setEditable(true);
    place<QPushButton>(options, 176, 200, 105, 20, QStringLiteral("Remember"));
    place<QLabel>(options, 8, 232, 57, 17, QStringLiteral("More:"));
    place<QLineEdit>(options, 80, 232, 201, 19);

    auto* text = place<QGroupBox>(client, 496, 8, 521, 353, QStringLiteral("Text"));
    place<QPlainTextEdit>(text, 8, 16, 505, 297)->setReadOnly(true);
    place<QPushButton>(text, 8, 320, 505, 25, QStringLiteral("Close"));
    // An explicit hide survives the window's later show(), so this group, which overlaps the
    // options and reaches past the right edge, is built but not displayed.
    text->hide();

    const char* buttons[] = {"Leave", "Info", "Web page", "Show text", "Go!"};
    const int lefts[] = {8, 80, 152, 256, 384};
    const int widths[] = {65, 65, 97, 121, 145};
    // The three arrays are read by the same index and must stay equally long.
    for (int i = 0; i < 5; ++i)
        place<QPushButton>(client, lefts[i], 368, widths[i], 49, QString::fromLatin1(buttons[i]));

    QMenu* first = window.menuBar()->addMenu(QStringLiteral("First"));
    for (const char* name : {"Go", "Show text", "Forget addresses", "Leave"})
        first->addAction(QString::fromLatin1(name));
    QMenu* second = window.menuBar()->addMenu(QStringLiteral("Second"));
    for (const char* name : {"Info", "Readme", "Choose folder", "Default folder"})
        second->addAction(QString::fromLatin1(name));

    // The menu bar takes its height from the client area, so it is added to the 423 pixels the
    // controls need; the menus are filled first because the size hint depends on them.
    window.setFixedSize(537, 423 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
