#include "storage/descriptor_walk.h"

#ifndef _WIN32

#include "storage/ownership.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace morvane {

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

namespace {

// As many links in a row as Linux follows itself.
constexpr int kMaxLinks = 40;
constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void fail(std::string_view action, const std::string& path, int err) {
    const std::string reason = std::strerror(err);
    throw FileError(std::string(action) + " " + path + ": " + reason,
                    err == ENOENT || err == ENOTDIR, reason);
}

// The whole of a small file of /proc; empty when it cannot be read.
std::string procText(const char* path) {
    const Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    std::string out;
    if (!file) return out;
    char buf[8192];
    for (;;) {
        const ssize_t got = ::read(file.get(), buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || out.size() > (std::size_t{16} << 20)) break;
        out.append(buf, static_cast<std::size_t>(got));
    }
    return out;
}

// The field `index` (from 0) of a line whose fields are parted by blanks.
std::string_view field(std::string_view line, std::size_t index) {
    for (std::size_t i = 0;; ++i) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) return {};
        line.remove_prefix(start);
        const std::size_t end = line.find(' ');
        if (i == index) return line.substr(0, end);
        if (end == std::string_view::npos) return {};
        line.remove_prefix(end);
    }
}

// The line of /proc/self/mountinfo for the mount `fd` lies on; empty when
// it cannot be told.
std::string mountInfoOf(int fd) {
    const std::string info = procText(("/proc/self/fdinfo/" + std::to_string(fd)).c_str());
    const std::size_t at = info.find("mnt_id:");
    if (at == std::string::npos) return {};
    const std::size_t start = info.find_first_not_of(" \t", at + 7);
    const std::size_t end = info.find('\n', at);
    if (start == std::string::npos) return {};
    const std::string id = info.substr(start, end == std::string::npos ? end : end - start);
    const std::string mounts = procText("/proc/self/mountinfo");
    for (std::size_t line = 0; line < mounts.size();) {
        const std::size_t next = mounts.find('\n', line);
        const std::string_view text = std::string_view(mounts).substr(
            line, next == std::string::npos ? std::string::npos : next - line);
        if (field(text, 0) == id) return std::string(text);
        if (next == std::string::npos) break;
        line = next + 1;
    }
    return {};
}

bool onReadOnlyFileSystem(int fd) {
    return isReadOnlyMount(mountInfoOf(fd));
}

constexpr unsigned long kFuseType = 0x65735546u;

// What the decision looks at for what is open as `fd`. Where the mount makes
// owners and modes up, the owner is all that counts; on FUSE the server may
// report any owner at all, so one that another user mounted is that user's.
Ownership ownershipAt(int fd, const struct stat& st, uid_t player) {
    Ownership out{st.st_uid, st.st_gid, st.st_mode, true};
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0 || keepsUnixOwners(fs.f_type)) return out;
    out.unixOwners = false;
    if ((static_cast<unsigned long>(fs.f_type) & 0xffffffffu) == kFuseType) {
        const std::optional<uid_t> mounter = mountUserId(mountInfoOf(fd));
        if (!mounter || !ownedByPlayerOrRoot(*mounter, player))
            out.owner = mounter.value_or(static_cast<uid_t>(-1));
    }
    return out;
}

std::string lowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] + 32);
    return text;
}

// One walk: the folder it stands in, and for the settings the folders from
// the root down to it, each with what is wrong with it.
class Walker {
  public:
    Walker(const std::string& path, FolderTrust trust, std::string_view action)
        : path_(path), trust_(trust), action_(action), player_(::geteuid()) {
        std::string from = path;
        if (trust_ != FolderTrust::Any) {
            // The folders above the working directory count too.
            from = fromWorkingDirectory(path, workingDirectory());
            home_ = homeIdentity();
        }
        if (!from.empty() && from.front() == '/') {
            toRoot();
        } else {
            current_ = Descriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!current_) fail(action_, path_, errno);
        }
        push(from);
    }

    // What the walk is after: the last name (with or without a link there
    // followed), or the folder itself (with or without making what is missing).
    enum class Target { Name, NameThroughLinks, Folder, MadeFolder };
    struct Found {
        std::string name;
        bool exists;
        struct stat st;
    };

    // Walks every name; a walk to a name stops at the last one and tells what is there.
    std::optional<Found> run(Target target) {
        const bool toName = target == Target::Name || target == Target::NameThroughLinks;
        while (!todo_.empty()) {
            std::string name = std::move(todo_.back());
            todo_.pop_back();
            const bool last = todo_.empty();
            if (name == ".") continue;
            if (name == "..") {
                up();
                continue;
            }
            Descriptor at(::openat(current_.get(), name.c_str(), kPathFlags));
            const int err = at ? 0 : errno;
            struct stat st {};
            if (at && ::fstat(at.get(), &st) != 0) fail(action_, path_, errno);
            if (toName && last) {
                if (at && S_ISLNK(st.st_mode) && target == Target::NameThroughLinks) {
                    follow(at, st);
                    continue;
                }
                judgeFolders(true);
                if (!at && err != ENOENT) fail(action_, path_, err);
                return Found{std::move(name), static_cast<bool>(at), st};
            }
            if (!at && err == ENOENT && target == Target::MadeFolder) {
                // Made, then walked into as any folder: one that appeared in
                // between is judged the same way. One that keeps vanishing
                // again is given up on.
                judgeFolders(false);
                if (++made_ > kMaxLinks) fail(action_, path_, EEXIST);
                if (::mkdirat(current_.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
                    fail(action_, path_, errno);
                todo_.push_back(std::move(name));
                continue;
            }
            if (!at) {
                judgeFolders(false);
                fail(action_, path_, err);
            }
            if (S_ISLNK(st.st_mode)) {
                follow(at, st);
                continue;
            }
            if (!S_ISDIR(st.st_mode)) {
                judgeFolders(false);
                fail(action_, path_, ENOTDIR);
            }
            enter(std::move(at), st, name);
        }
        judgeFolders(true);
        // The path ended in a folder ("/", "x/.."): no name to save or read.
        if (toName) fail(action_, path_, EISDIR);
        return std::nullopt;
    }

    void follow(const Descriptor& link, const struct stat& st) {
        // A folder that is not used at all is what the player hears of.
        judgeFolders(false);
        if (++links_ > kMaxLinks) fail(action_, path_, ELOOP);
        // A link's own mode means nothing; whoever owns it chose where it
        // leads, and whoever may replace it chooses next time.
        if (!ownedByPlayerOrRoot(st.st_uid, player_))
            throw NotOwnFileError(path_, "A link owned by another user");
        struct stat folder {};
        if (::fstat(current_.get(), &folder) != 0) fail(action_, path_, errno);
        const bool sticky =
            (folder.st_mode & S_ISVTX) && ownedByPlayerOrRoot(folder.st_uid, player_);
        if (!sticky &&
            ownershipProblem(ownershipAt(current_.get(), folder, player_), player_, privateGroup()))
            throw NotOwnFileError(path_, "A link in a folder others may write");
        std::string target(256, '\0');
        for (;;) {
            const ssize_t n = ::readlinkat(link.get(), "", target.data(), target.size());
            if (n < 0) fail(action_, path_, errno);
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            if (target.size() >= 65536) fail(action_, path_, ENAMETOOLONG);
            target.resize(target.size() * 2);
        }
        if (target.empty()) fail(action_, path_, ENOENT);
        // An absolute link starts again from the root; a relative one goes on
        // from the folder the link is in.
        if (target.front() == '/') toRoot();
        push(target);
    }

    // Throws when a folder that counts for the settings is not the player's
    // own. A sticky folder above is as good as one of the player's own
    // (no one else may replace what the player has in it), but the folder
    // that holds the files is not: anyone could add a file there. The last
    // folder walked `holdsFiles` when the walk ends there; a link in it or a
    // folder made in it is judged where it leads.
    void judgeFolders(bool holdsFiles) {
        if (trust_ == FolderTrust::Any) return;
        std::size_t from = 0;
        if (home_)
            for (std::size_t i = 0; i < folders_.size(); ++i)
                if (folders_[i].dev == home_->first && folders_[i].ino == home_->second) from = i;
        for (std::size_t i = from; i < folders_.size(); ++i) {
            const Folder& f = folders_[i];
            const bool above = i + 1 < folders_.size() || !holdsFiles;
            if (f.problem && !(f.sticky && above))
                throw NotOwnFileError(path_, "Folder " + f.shown + " " + lowerFirst(*f.problem));
        }
    }

    Descriptor takeCurrent() { return std::move(current_); }

  private:
    struct Folder {
        dev_t dev;
        ino_t ino;
        std::optional<std::string> problem;
        bool sticky; // and root's or the player's
        std::string shown;
    };

    static std::optional<std::pair<dev_t, ino_t>> homeIdentity() {
        const auto home = homeDirectory(processEnvironment);
        if (!home) return std::nullopt;
        struct stat st {};
        if (::stat(home->c_str(), &st) != 0) return std::nullopt;
        return std::pair(st.st_dev, st.st_ino);
    }

    PrivateGroupCheck privateGroup() {
        return [this](gid_t group) {
            // Asked once a walk: it may read the whole password list.
            if (!privateGroupKnown_ || privateGroupAsked_ != group) {
                privateGroupAsked_ = group;
                privateGroup_ = isPrivateGroupOf(group, player_);
                privateGroupKnown_ = true;
            }
            return privateGroup_;
        };
    }

    Folder judged(int fd, const struct stat& st, std::string shown) {
        auto problem = ownershipProblem(ownershipAt(fd, st, player_), player_, privateGroup());
        if (problem && trust_ == FolderTrust::OwnOrReadOnly && onReadOnlyFileSystem(fd))
            problem.reset();
        const bool sticky = (st.st_mode & S_ISVTX) && ownedByPlayerOrRoot(st.st_uid, player_);
        return {st.st_dev, st.st_ino, std::move(problem), sticky, std::move(shown)};
    }

    void toRoot() {
        current_ = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!current_) fail(action_, path_, errno);
        folders_.clear();
        if (trust_ == FolderTrust::Any) return;
        struct stat st {};
        if (::fstat(current_.get(), &st) != 0) fail(action_, path_, errno);
        folders_.push_back(judged(current_.get(), st, "/"));
    }

    void enter(Descriptor folder, const struct stat& st, const std::string& name) {
        if (trust_ != FolderTrust::Any) {
            const std::string above = folders_.empty() ? std::string(".") : folders_.back().shown;
            folders_.push_back(
                judged(folder.get(), st, above == "/" ? "/" + name : above + "/" + name));
        }
        current_ = std::move(folder);
    }

    void up() {
        Descriptor parent(::openat(current_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!parent) fail(action_, path_, errno);
        current_ = std::move(parent);
        if (folders_.size() > 1) folders_.pop_back();
    }

    // The names of `path` go next, before those still to walk.
    void push(std::string_view path) {
        std::vector<std::string> names;
        for (std::size_t at = 0; at < path.size();) {
            const std::size_t end = std::min(path.find('/', at), path.size());
            if (end > at) names.emplace_back(path.substr(at, end - at));
            at = end + 1;
        }
        todo_.insert(todo_.end(), names.rbegin(), names.rend());
    }

    std::string path_;
    FolderTrust trust_;
    std::string_view action_;
    uid_t player_;
    std::optional<std::pair<dev_t, ino_t>> home_;
    Descriptor current_;
    std::vector<Folder> folders_;
    std::vector<std::string> todo_; // the names still to walk, the next one last
    int links_ = 0;
    int made_ = 0;
    bool privateGroupKnown_ = false;
    gid_t privateGroupAsked_ = 0;
    bool privateGroup_ = false;
};

} // namespace

WalkedName walkToName(const std::string& path, FolderTrust trust, bool followLast,
                      std::string_view action) {
    if (path.empty()) fail(action, path, ENOENT);
    Walker walker(path, trust, action);
    auto found = walker.run(followLast ? Walker::Target::NameThroughLinks : Walker::Target::Name);
    WalkedName out;
    out.name = std::move(found->name);
    out.exists = found->exists;
    out.st = found->st;
    out.folder = walker.takeCurrent();
    return out;
}

Descriptor walkToFolder(const std::string& path, FolderTrust trust, bool make,
                        std::string_view action) {
    if (path.empty()) fail(action, path, ENOENT);
    Walker walker(path, trust, action);
    walker.run(make ? Walker::Target::MadeFolder : Walker::Target::Folder);
    return walker.takeCurrent();
}

Descriptor openedForReading(const Descriptor& folder) {
    return Descriptor(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::optional<std::string> notOwnReason(int fd, const struct stat& st, FolderTrust trust) {
    const uid_t player = ::geteuid();
    auto problem = ownershipProblem(ownershipAt(fd, st, player), player, [player](gid_t group) {
        return isPrivateGroupOf(group, player);
    });
    if (problem && trust == FolderTrust::OwnOrReadOnly && onReadOnlyFileSystem(fd))
        return std::nullopt;
    return problem;
}

std::optional<uid_t> mountUserId(std::string_view line) {
    const std::size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view super = field(line.substr(dash + 3), 2);
    while (!super.empty()) {
        const std::size_t comma = super.find(',');
        const std::string_view option = super.substr(0, comma);
        if (option.starts_with("user_id=")) {
            uid_t id = 0;
            const std::string_view digits = option.substr(8);
            if (digits.empty() || digits.size() > 10) return std::nullopt;
            for (const char c : digits) {
                if (c < '0' || c > '9') return std::nullopt;
                id = id * 10 + static_cast<uid_t>(c - '0');
            }
            return id;
        }
        if (comma == std::string_view::npos) break;
        super.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

bool isReadOnlyMount(std::string_view line) {
    // ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER
    const std::size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) return false;
    const std::string_view tail = line.substr(dash + 3);
    const std::string_view type = field(tail, 0);
    if (type == "iso9660" || type == "squashfs" || type == "erofs") return true;
    // The mount's own options (the sixth field) may say ro for a read-only
    // bind of a folder others write elsewhere; the super options are the
    // file system's own.
    std::string_view super = field(tail, 2);
    while (!super.empty()) {
        const std::size_t comma = super.find(',');
        if (super.substr(0, comma) == "ro") return true;
        if (comma == std::string_view::npos) break;
        super.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace morvane

#endif
