#include "forms/text_conversion.h"

#include "system/paths.h"
#include "system/utf8.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace morvane {

namespace {

// A byte that is no character of the system's encoding becomes the lone
// surrogate U+DC00 + byte and turns back into that byte, so a file name from
// another system still names its file and a setting read is written back as
// it was. Bytes below 0x80 are always characters.
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}

QChar escaped(char byte) {
    return QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(byte)));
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

QString fromUtf8(std::string_view s) {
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
            out.append(escaped(s[i]));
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

std::optional<std::string> toUtf8(const QString& s) {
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
        } else if (QChar::isSurrogate(u)) {
            return std::nullopt; // any other lone surrogate has no bytes
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

#ifdef _WIN32

bool utf8CodePage() {
    return GetACP() == CP_UTF8;
}

// The code page's bytes of `wide`, without best-fit look-alikes: nothing
// when a character has no bytes of its own there.
bool appendCodePage(std::string& out, const wchar_t* wide, int length) {
    if (length == 0) return true;
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return false;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(size));
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, out.data() + at, size,
                               nullptr, &usedDefault) == size &&
           !usedDefault;
}

// The characters of `bytes` in the code page, only when every byte is part
// of one and they give back the same bytes: 932 has characters of two
// spellings, and either would come back as the one Windows writes.
std::optional<std::wstring> exactWide(std::string_view bytes) {
    const int length = static_cast<int>(bytes.size());
    const int size =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                            size) != size)
        return std::nullopt;
    std::string back;
    if (!appendCodePage(back, wide.data(), size) || back != bytes) return std::nullopt;
    return wide;
}

QString wideText(const std::wstring& wide) {
    return QString::fromWCharArray(wide.data(), static_cast<qsizetype>(wide.size()));
}

#endif

} // namespace

NotLocalText::NotLocalText()
    : FileError("text with characters the system code page has no bytes for", false,
                std::strerror(EILSEQ)) {}

QString fromLocal(std::string_view s) {
#ifdef _WIN32
    if (utf8CodePage()) return fromUtf8(s);
    if (s.empty()) return {};
    if (const auto whole = exactWide(s)) return wideText(*whole);
    // In parts of whole characters; a part that does not convert goes
    // character by character, each byte that is not one escaped.
    constexpr std::size_t kPart = 4096;
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (std::size_t i = 0; i < s.size();) {
        std::size_t end = i;
        while (end < s.size() && end - i < kPart)
            end += characterLength(s, end);
        if (const auto part = exactWide(s.substr(i, end - i))) {
            out.append(wideText(*part));
            i = end;
            continue;
        }
        while (i < end) {
            const std::size_t len = characterLength(s, i);
            if (const auto one = exactWide(s.substr(i, len))) {
                out.append(wideText(*one));
                i += len;
            } else {
                out.append(escaped(s[i]));
                ++i;
            }
        }
    }
    return out;
#else
    return fromUtf8(s);
#endif
}

std::optional<std::string> localText(const QString& s) {
#ifdef _WIN32
    if (utf8CodePage()) return toUtf8(s);
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    const auto* wide = reinterpret_cast<const wchar_t*>(s.utf16());
    qsizetype run = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !isEscapedByte(s[i].unicode())) continue;
        if (!appendCodePage(out, wide + run, static_cast<int>(i - run))) return std::nullopt;
        if (i < s.size()) out.push_back(static_cast<char>(s[i].unicode() - kEscapeBase));
        run = i + 1;
    }
    return out;
#else
    return toUtf8(s);
#endif
}

std::string toLocal(const QString& s) {
    auto bytes = localText(s);
    if (!bytes) throw NotLocalText();
    return std::move(*bytes);
}

std::string shownText(const QString& s) {
    if (auto whole = localText(s)) return std::move(*whole);
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype length =
            s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
        out += localText(s.mid(i, length)).value_or("?");
        i += length;
    }
    return out;
}

QString withSeparators(QString path, QChar separator) {
    // On POSIX a backslash is part of a name and stays.
    if (separator != QLatin1Char('/')) path.replace(QLatin1Char('/'), separator);
    return path;
}

QString nativePath(const QString& path) {
    return withSeparators(path, QChar::fromLatin1(kSeparator));
}

QString joinPath(const QString& dir, const QString& name) {
    const std::optional<std::string> d = localText(dir);
    const std::optional<std::string> n = localText(name);
    // Text the code page cannot spell is joined all the same, and refused
    // where the path is used.
    if (!d || !n) return dir + QChar::fromLatin1(kSeparator) + name;
    return fromLocal(joinPath(*d, *n));
}

std::size_t shownLength(std::string_view text) {
    return static_cast<std::size_t>(fromLocal(text).size());
}

QStringList fromLocal(const NameList& list) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string_view s : list)
        out.push_back(fromLocal(s));
    return out;
}

} // namespace morvane
