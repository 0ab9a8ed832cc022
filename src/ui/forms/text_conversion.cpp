#include "forms/text_conversion.h"

#include "storage/paths.h"

namespace morvane {

#ifdef _WIN32

std::string toLocal(const QString& s) {
    return s.toLocal8Bit().toStdString();
}
QString fromLocal(std::string_view s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

#else

// The text is UTF-8 here. A byte that is not part of valid UTF-8 becomes the
// lone surrogate U+DC00 + byte and turns back into that byte, so a file name
// from another system still names its file and a setting read is written back
// as it was. A byte-order mark stays, too.
namespace {
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at p[0..n), or 0.
std::size_t utf8Sequence(const unsigned char* p, std::size_t n, char32_t& cp) {
    const unsigned c = p[0];
    const std::size_t len = c < 0x80                 ? 1
                            : c >= 0xC2 && c <= 0xDF ? 2
                            : c >= 0xE0 && c <= 0xEF ? 3
                            : c >= 0xF0 && c <= 0xF4 ? 4
                                                     : 0;
    if (len == 0 || len > n) return 0;
    cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace

QString fromLocal(std::string_view s) {
    const QString fast = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    // Qt drops a leading byte-order mark and replaces invalid bytes; text
    // without either is the same both ways.
    if (s.compare(0, 3, "\xEF\xBB\xBF") != 0 && !fast.contains(QChar::ReplacementCharacter))
        return fast;
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(p + i, s.size() - i, cp);
        if (len == 0) {
            out.append(QChar(static_cast<char16_t>(kEscapeBase + p[i])));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(cp)) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        i += len;
    }
    return out;
}

std::string toLocal(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
            QChar::isLowSurrogate(s[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, s[i + 1].unicode()));
            ++i;
        } else if (isEscapedByte(u)) {
            out.push_back(static_cast<char>(u - kEscapeBase));
        } else {
            // Any other lone surrogate has no bytes of its own.
            appendUtf8(out, QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
        }
    }
    return out;
}

#endif

QString withSeparators(QString path, QChar separator) {
    // On POSIX a backslash is part of a name and stays.
    if (separator != QLatin1Char('/')) path.replace(QLatin1Char('/'), separator);
    return path;
}

QString nativePath(const QString& path) {
    return withSeparators(path, QChar::fromLatin1(kSeparator));
}

QString joinPath(const QString& dir, const QString& name) {
    return fromLocal(joinPath(toLocal(dir), toLocal(name)));
}

QStringList fromLocal(const NameList& list) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string_view s : list)
        out.push_back(fromLocal(s));
    return out;
}

} // namespace morvane
