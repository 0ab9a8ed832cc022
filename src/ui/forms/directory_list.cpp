#include "forms/directory_list.h"

#include "forms/text_conversion.h"
#include "storage/directory_listing.h"
#include "storage/paths.h"

#include <QIcon>

namespace morvane {

namespace {

const QChar kSep = QChar::fromLatin1(kSeparator);

QString childPath(const QString& dir, const QString& name) {
    return fromLocal(morvane::childPath(toLocal(dir), toLocal(name)));
}

// The directories from the root down to `path`, each as a full path.
QStringList ancestry(const QString& path) {
    QStringList out;
    const QStringList parts = path.split(kSep, Qt::SkipEmptyParts);
#ifdef _WIN32
    QString current;
    for (const QString& part : parts) {
        current = current.isEmpty() ? part + kSep : childPath(current, part);
        out.push_back(current);
    }
#else
    QString current = QStringLiteral("/");
    out.push_back(current);
    for (const QString& part : parts) {
        current = childPath(current, part);
        out.push_back(current);
    }
#endif
    return out;
}

QString lastName(const QString& path) {
    const QString trimmed = path.endsWith(kSep) && path.size() > 1 ? path.chopped(1) : path;
    const auto at = trimmed.lastIndexOf(kSep);
    return at < 0 || at + 1 == trimmed.size() ? path : trimmed.mid(at + 1);
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
}

bool DirectoryList::open(const QString& path) {
    NameList names;
    if (!forEachEntry(toLocal(path), [&names](const EntryView& e) {
            if (e.isDirectory && !e.hidden) names.push_back(e.name);
            return true;
        }))
        return false;
    sortByName(names);

    path_ = fromLocal(withoutClosingSeparator(toLocal(path)));
    clear();
    const QStringList above = ancestry(path_);
    const QIcon closed(QStringLiteral(":/icons/folder.png"));
    const QIcon opened(QStringLiteral(":/icons/folder-open.png"));
    int depth = 0;
    for (const QString& dir : above) {
        auto* item =
            new QListWidgetItem(opened, QString(depth * 2, QLatin1Char(' ')) + lastName(dir), this);
        item->setData(Qt::UserRole, dir);
        ++depth;
    }
    for (const std::string_view name : names) {
        const QString n = fromLocal(name);
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + n, this);
        item->setData(Qt::UserRole, childPath(path_, n));
    }
    setCurrentRow(static_cast<int>(above.size()) - 1);
    return true;
}

} // namespace morvane
