#include "main/translation.h"

#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <QCoreApplication>
#include <QLocale>

namespace morvane {

namespace {

QByteArray readTranslation(const std::string& programDir) {
    const std::string folder = joinPath(programDir, "translations");
    // As with plugins and qt.conf: a folder others may write in would let
    // them put their texts in every window the player reads. The read judges
    // the translations folder and the file as it judges the settings.
    if (!programFolder(programDir).own) return {};
    for (QString language : QLocale().uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (;;) {
            const std::string name = "morvane-launcher_" + language.toStdString() + ".qm";
            try {
                // A translation is text of the size of the readme at most.
                const std::string bytes = loadOwnFile(joinPath(folder, name), kReadmeCap);
                return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
            } catch (const FileError&) {
            }
            const auto cut = language.lastIndexOf(QLatin1Char('_'));
            if (cut <= 0) break;
            language.truncate(cut);
        }
    }
    return {};
}

} // namespace

Translation::Translation(const std::optional<std::string>& programDir)
    : bytes_(programDir ? readTranslation(*programDir) : QByteArray()) {
    // QTranslator uses these bytes in place without copying them, so bytes_ must stay unchanged
    // while the translator is loaded.
    if (!bytes_.isEmpty() && translator_.load(reinterpret_cast<const uchar*>(bytes_.constData()),
                                              static_cast<int>(bytes_.size())))
        QCoreApplication::installTranslator(&translator_);
}

} // namespace morvane
