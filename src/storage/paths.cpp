#include "storage/paths.h"

namespace morvane {

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string out;
    out.reserve(dir.size() + 1 + name.size());
    out.append(dir);
    out.push_back(kSeparator);
    out.append(name);
    return out;
}

bool endsWithSeparator(std::string_view path) {
    return !path.empty() && path.back() == kSeparator;
}

namespace {
bool isRoot(std::string_view dir) {
#ifdef _WIN32
    return dir.size() == 3 && dir[1] == ':' && dir[2] == '\\';
#else
    return dir == "/";
#endif
}
} // namespace

std::string withoutClosingSeparator(std::string_view dir) {
    std::string out(dir);
    while (endsWithSeparator(out) && !isRoot(out) && out.size() > 1)
        out.pop_back();
    return out;
}

} // namespace morvane
