/*
 * Shows a folder as an indented list: its ancestors from the root down, the folder itself, then
 * its visible subfolders in sorted order. Every row keeps its full path as item data, since its
 * text may be only an indented name. A double click passes that path back to open, which rebuilds
 * the whole list.
 */
#include "forms/directory_list.h"

#include "forms/text_conversion.h"
#include "system/directory_listing.h"
#include "system/name_order.h"
#include "system/paths.h"

#include <QIcon>

namespace morvane {

namespace {

const QChar kSep = QChar::fromLatin1(kSeparator);

QString childPath(const QString& dir, const QString& name) {
    return fromLocal(morvane::childPath(toLocal(dir), toLocal(name)));
}

QString lastName(const QString& path) {
    // "/usr/" gives "usr". A root such as "/" or "C:\" has no name after its separator and comes
    // back whole.
    const QString trimmed = path.endsWith(kSep) && path.size() > 1 ? path.chopped(1) : path;
    const auto at = trimmed.lastIndexOf(kSep);
    return at < 0 || at + 1 == trimmed.size() ? path : trimmed.mid(at + 1);
}

#ifdef _WIN32
// Where the root of a Windows path ends: after "C:\", "\\server\share\",
// "\\?\C:\" (or any "\\?\" volume) and "\\?\UNC\server\share\"; 0 for none.
qsizetype rootLength(const QString& path) {
    // After `count` names from `from`, with the separator that ends the last.
    const auto after = [&path](qsizetype from, int count) {
        for (int i = 0; i < count; ++i) {
            const qsizetype sep = path.indexOf(kSep, from);
            // A root with no separator after its last name, such as "\\server\share", takes up the
            // whole path; directoryAncestry then adds the separator.
            if (sep < 0) return path.size();
            from = sep + 1;
        }
        return from;
    };
    const QString device = QStringLiteral("\\\\?\\"), dot = QStringLiteral("\\\\.\\");
    if (path.startsWith(device) || path.startsWith(dot)) {
        // The names start at index 8, after "\\?\UNC\", and server and share are both part of the
        // root. Other device paths have a single volume name from index 4.
        if (path.mid(4, 4).compare(QStringLiteral("UNC\\"), Qt::CaseInsensitive) == 0)
            return after(8, 2);
        return after(4, 1);
    }
    if (path.startsWith(QStringLiteral("\\\\"))) return after(2, 2);
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return path.size() >= 3 && path[2] == kSep ? 3 : 2;
    return path.startsWith(kSep) ? 1 : 0;
}
#endif

} // namespace

QStringList directoryAncestry(const QString& path) {
    QStringList out;
#ifdef _WIN32
    const qsizetype length = rootLength(path);
    // A Windows path without a root has no ancestry, so the caller gets an empty list.
    if (length == 0) return out;
    QString current = path.left(length);
    if (!current.endsWith(kSep)) current += kSep;
    out.push_back(current);
    for (const QString& part : path.mid(length).split(kSep, Qt::SkipEmptyParts)) {
        current = childPath(current, part);
        out.push_back(current);
    }
#else
    QString current = QStringLiteral("/");
    out.push_back(current);
    // "/usr/lib" gives "/", "/usr" and "/usr/lib". Skipping empty parts keeps doubled or closing
    // separators from adding rows.
    for (const QString& part : path.split(kSep, Qt::SkipEmptyParts)) {
        current = childPath(current, part);
        out.push_back(current);
    }
#endif
    return out;
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openEntry);
}

void DirectoryList::openEntry(QListWidgetItem* item) {
    // toString makes a string of its own, so the path stays valid when open clears the list and
    // deletes this item.
    if (item) open(item->data(Qt::UserRole).toString());
}

bool DirectoryList::open(const QString& path) {
    // A folder the code page cannot spell cannot be opened either.
    const std::optional<std::string> local = localText(path);
    NameList names;
    // The folder is read before anything is changed, so on failure path_ and the rows shown stay
    // as they were.
    if (!local || !forEachEntry(*local, [&names](const EntryView& e) {
            if (e.isDirectory && !e.hidden) names.push_back(e.name);
            return true;
        }))
        return false;
    sortByName(names);

    path_ = fromLocal(withoutClosingSeparator(*local));
    clear();
    const QStringList above = directoryAncestry(path_);
    const QIcon closed(QStringLiteral(":/icons/folder.png"));
    const QIcon opened(QStringLiteral(":/icons/folder-open.png"));
    int depth = 0;
    for (const QString& dir : above) {
        // The root row shows the root whole ("\\server\share\"), the others their name.
        const QString name = depth == 0 ? dir : lastName(dir);
        auto* item = new QListWidgetItem(opened, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(Qt::UserRole, dir);
        ++depth;
    }
    // `depth` now equals the number of ancestor rows, so subfolders sit one step deeper than the
    // opened folder: for "/usr/lib" it is 3, an indent of six spaces.
    for (const std::string_view name : names) {
        const QString n = fromLocal(name);
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + n, this);
        item->setData(Qt::UserRole, childPath(path_, n));
    }
    // The last ancestor row is the opened folder itself. With no ancestors this is -1, which
    // leaves no row current.
    setCurrentRow(static_cast<int>(above.size()) - 1);
    return true;
}

} // namespace morvane
