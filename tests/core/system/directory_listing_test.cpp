// The one listing: every entry once, as what it is, and a reading that fails
// part-way told apart from a whole one.
#include "system/directory_listing.h"

#include "fixtures/test_support.h"
#include "system/listing_through.h"
#include "system/paths.h"
#include "system/program_dir.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <dirent.h>
#endif

namespace morvane {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Each entry's name with what it was listed as: "f" file, "d" directory,
// "-" neither; "h" when hidden.
using Seen = std::map<std::string, std::string>;

std::string kind(const EntryView& e) {
    return std::string(e.isFile ? "f" : e.isDirectory ? "d" : "-") + (e.hidden ? "h" : "");
}

Seen listed(const std::string& directory, bool* whole = nullptr) {
    Seen seen;
    const bool ok = forEachEntry(directory, [&seen](const EntryView& e) {
        seen[std::string(e.name)] += kind(e);
        return true;
    });
    if (whole) *whole = ok;
    return seen;
}

TEST(DirectoryListing, EachEntryOnceAsWhatItIs) {
    TempDir dir;
    test::writeBytes(dir / "file.txt", "x");
    fs::create_directory(dir / "folder");
    test::writeBytes(dir / ".dot", "x");
    ASSERT_TRUE(test::markHidden(dir / ".dot"));
    Seen expected{{"file.txt", "f"}, {"folder", "d"}, {".dot", "fh"}};
#ifndef _WIN32
    // Links count as what they point to; one that points nowhere is neither,
    // and, listed last or not, leaves the listing whole.
    fs::create_symlink(dir / "file.txt", dir / "to-file");
    fs::create_directory_symlink(dir / "folder", dir / "to-folder");
    fs::create_symlink(dir / "gone", dir / "dangling");
    expected.insert({{"to-file", "f"}, {"to-folder", "d"}, {"dangling", "-"}});
#endif
    bool whole = false;
    EXPECT_EQ(listed(dir.str(), &whole), expected);
    EXPECT_TRUE(whole);
}

TEST(DirectoryListing, MissingFileOrNoPathIsNoListingAndEmptyIsOne) {
    TempDir dir;
    test::writeBytes(dir / "file", "x");
    fs::create_directory(dir / "empty");
    const auto lists = [](const std::string& path) {
        return forEachEntry(path, [](const EntryView&) { return true; });
    };
    EXPECT_FALSE(lists(dir / "missing"));
    EXPECT_FALSE(lists(dir / "file"));
    EXPECT_FALSE(lists(""));
    bool whole = false;
    EXPECT_EQ(listed(dir / "empty", &whole), Seen{});
    EXPECT_TRUE(whole);
}

TEST(DirectoryListing, StoppingEarlyIsNoFailure) {
    TempDir dir;
    for (const char* name : {"a", "b", "c"})
        test::writeBytes(dir / name, "x");
    int visits = 0;
    EXPECT_TRUE(forEachEntry(dir.str(), [&visits](const EntryView&) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
}

// A directory held open lists its entries from itself: on POSIX from its
// descriptor, so that it is the folder opened even after it was moved.
TEST(DirectoryListing, OpenDirectoryListsItselfAndItsEntries) {
    TempDir dir;
    test::writeBytes(dir / "top/inner/a.pk4", "x");
    test::writeBytes(dir / "top/b.txt", "x");
    const OpenDirectory top(dir / "top");
    ASSERT_TRUE(top.isOpen());
#ifndef _WIN32
    fs::rename(dir / "top", dir / "moved");
#endif
    Seen self, inner;
    EXPECT_TRUE(top.forEachEntry([&self](const EntryView& e) {
        self[std::string(e.name)] = kind(e);
        return true;
    }));
    EXPECT_EQ(self, (Seen{{"inner", "d"}, {"b.txt", "f"}}));
    EXPECT_TRUE(top.forEachEntryIn("inner", [&inner](const EntryView& e) {
        inner[std::string(e.name)] = kind(e);
        return true;
    }));
    EXPECT_EQ(inner, (Seen{{"a.pk4", "f"}}));
    const auto any = [](const EntryView&) { return true; };
    EXPECT_FALSE(top.forEachEntryIn("missing", any));
    EXPECT_FALSE(top.forEachEntryIn("b.txt", any)) << "a file is no directory";

    const OpenDirectory missing(dir / "nothing here");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.forEachEntry(any));
    EXPECT_FALSE(missing.forEachEntryIn("inner", any));
}

// The reading of the next entry fails after `entries` entries with `error`
// (0: the reading just ends there).
struct Fault {
    const char* name;
    int entries;
    int error;
    bool whole;
    friend void PrintTo(const Fault& f, std::ostream* out) { *out << f.name; }
};

class FaultyReading : public testing::TestWithParam<Fault> {
  protected:
    static inline int left = 0;
    static inline int error = 0;

  public:
#ifdef _WIN32
    static BOOL WINAPI findNext(HANDLE h, LPWIN32_FIND_DATAW data) {
        if (left-- > 0) return FindNextFileW(h, data);
        SetLastError(error == 0 ? ERROR_NO_MORE_FILES : static_cast<DWORD>(error));
        return FALSE;
    }
#else
    // One record per call, so that `left` counts entries as on Windows:
    // "entryNN" takes 32 bytes, "." and ".." 24 each.
    static long readEntries(int fd, void* buffer, std::size_t size) {
        if (left-- > 0) return ::getdents64(fd, buffer, std::min<std::size_t>(size, 32));
        errno = error;
        return error == 0 ? 0 : -1;
    }
#endif
    bool listThrough(const std::string& directory, std::size_t& visited) {
        const EntryVisit count = [&visited](const EntryView&) {
            ++visited;
            return true;
        };
#ifdef _WIN32
        return forEachEntryThrough(directory, &findNext, count);
#else
        return forEachEntryThrough(directory, &readEntries, count);
#endif
    }
};

TEST_P(FaultyReading, IsToldApartFromAWholeListing) {
    TempDir dir;
    for (int i = 0; i < 40; ++i)
        test::writeBytes(dir / ("entry" + std::to_string(i)), "");
    left = GetParam().entries;
    error = GetParam().error;
    std::size_t visited = 0;
    EXPECT_EQ(listThrough(dir.str(), visited), GetParam().whole);
    // "." and ".." are among the entries read but are never visited; on
    // Windows the first entry comes with the opening.
    EXPECT_LE(visited, static_cast<std::size_t>(GetParam().entries) + 1);
    EXPECT_GE(visited + 2, static_cast<std::size_t>(GetParam().entries));
}

#ifdef _WIN32
constexpr int kIoError = ERROR_NETNAME_DELETED;
constexpr int kGone = ERROR_INVALID_HANDLE;
#else
constexpr int kIoError = EIO;
constexpr int kGone = ENOENT;
#endif

INSTANTIATE_TEST_SUITE_P(Listing, FaultyReading,
                         testing::Values(Fault{"EndsAfterTwenty", 20, 0, true},
                                         Fault{"IoErrorAfterTwenty", 20, kIoError, false},
                                         Fault{"FolderGoneAfterTwenty", 20, kGone, false},
                                         Fault{"IoErrorAtOnce", 0, kIoError, false}),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

#ifndef _WIN32
// The listing's own reading of the records getdents64 gives, through a seam
// that hands on real records, changed on the way.
class RecordReading : public testing::Test {
  protected:
    static inline int interruptAfter = -1;
    static inline bool typesUnknown = false;
    static inline bool brokenRecord = false;

    void TearDown() override {
        interruptAfter = -1;
        typesUnknown = brokenRecord = false;
    }

    static long readEntries(int fd, void* buffer, std::size_t size) {
        if (interruptAfter-- == 0) {
            errno = EINTR;
            return -1;
        }
        const long got = ::getdents64(fd, buffer, std::min<std::size_t>(size, 32));
        auto* bytes = static_cast<unsigned char*>(buffer);
        // The type byte follows inode, offset and length; the length is
        // at byte 16.
        if (got > 0 && typesUnknown) bytes[18] = DT_UNKNOWN;
        if (got > 0 && brokenRecord) bytes[16] = bytes[17] = 0xff;
        return got;
    }

    static Seen listThrough(const std::string& directory, bool& whole) {
        Seen seen;
        whole = forEachEntryThrough(directory, &readEntries, [&seen](const EntryView& e) {
            seen[std::string(e.name)] += kind(e);
            return true;
        });
        return seen;
    }

    TempDir dir;
    Seen expected;

    void SetUp() override {
        for (int i = 0; i < 10; ++i)
            test::writeBytes(dir / ("file" + std::to_string(i)), "x");
        fs::create_directory(dir / "folder");
        fs::create_symlink(dir / "folder", dir / "link");
        for (int i = 0; i < 10; ++i)
            expected["file" + std::to_string(i)] = "f";
        expected["folder"] = "d";
        expected["link"] = "d";
    }
};

// A signal in the middle of the reading is no failure: the reading goes on
// and lists every entry once.
TEST_F(RecordReading, AnInterruptedReadingGoesOn) {
    interruptAfter = 5;
    bool whole = false;
    EXPECT_EQ(listThrough(dir.str(), whole), expected);
    EXPECT_TRUE(whole);
}

// A file system that tells no type: each entry is asked what it is.
TEST_F(RecordReading, AnEntryOfUnknownTypeIsAskedWhatItIs) {
    typesUnknown = true;
    bool whole = false;
    EXPECT_EQ(listThrough(dir.str(), whole), expected);
    EXPECT_TRUE(whole);
}

// A record longer than what was read is no entry: a failure, not a
// shorter listing.
TEST_F(RecordReading, ARecordBeyondWhatWasReadIsAFailure) {
    brokenRecord = true;
    bool whole = true;
    EXPECT_EQ(listThrough(dir.str(), whole), Seen{});
    EXPECT_FALSE(whole);
}
#endif

#ifdef _WIN32
// A name the code page spells is listed as it is; one it cannot is listed by
// its short name, never by a look-alike that would name another file; with
// no short name (NTFS often makes none) it is left out.
TEST(DirectoryListing, ANameWithoutBytesOrShortNameIsLeftOut) {
    EXPECT_EQ(listedName(L"plain.lpr", L"PLAIN~1.LPR"), "plain.lpr");
    EXPECT_EQ(listedName(L"\u0142ad.lpr", L"AD8C~1.LPR"), "AD8C~1.LPR");
    EXPECT_EQ(listedName(L"\u0142ad.lpr", L""), std::nullopt);
}

// Wine makes short names: the listing itself hands on the short one.
TEST(DirectoryListing, ANameTheCodePageCannotSpellIsListedByItsShortName) {
    TempDir dir;
    const std::wstring wide = dir.path().wstring() + L"\\\u0142ad.lpr";
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    wchar_t shortName[MAX_PATH];
    const DWORD got = GetShortPathNameW(wide.c_str(), shortName, MAX_PATH);
    const Seen seen = listed(dir.str());
    const std::wstring_view shortPath(shortName, got);
    if (got == 0 || got >= MAX_PATH || shortPath.ends_with(L"\\\u0142ad.lpr")) {
        EXPECT_EQ(seen, Seen{}) << "no short name: left out";
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    const auto bytes = codePageText(std::wstring(shortPath.substr(shortPath.rfind(L'\\') + 1)));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(seen.begin()->first, *bytes);
    EXPECT_EQ(seen.begin()->first.find('?'), std::string::npos);
}
#endif

} // namespace
} // namespace morvane
