#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include "temp_folder_test.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/app/history_store.h"

namespace fs = std::filesystem;
using ferulo::app::HistoryStore;

namespace {
class HistoryStoreTest : public ferulo::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = File("History.sqlite");
    }
    std::string path_;
};
}  // namespace

TEST_F(HistoryStoreTest, VisitsSurviveReopenNewestFirst) {
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_TRUE(store.RecordVisit("http://a.test/", "A", 100));
        EXPECT_TRUE(store.RecordVisit("http://b.test/", "ビー", 200));
    }
    HistoryStore store;
    ASSERT_TRUE(store.Open(path_));
    auto visits = store.RecentVisits(10);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].url, "http://b.test/");
    EXPECT_EQ(visits[0].title, "ビー");
    EXPECT_EQ(visits[1].visitedAt, 100);
}

TEST_F(HistoryStoreTest, LastTitleOfAnAddressIsItsNewestVisit) {
    HistoryStore store;
    ASSERT_TRUE(store.Open(path_));
    store.RecordVisit("http://a.test/", "old", 100);
    store.RecordVisit("http://a.test/", "新しい", 300);
    store.RecordVisit("http://a.test/", "older", 200);
    store.RecordVisit("http://a.test/x", "other page", 400);
    EXPECT_EQ(store.LastTitleOf("http://a.test/"), "新しい");
    EXPECT_EQ(store.LastTitleOf("http://a.test"), "");  // addresses match byte for byte
    EXPECT_EQ(store.LastTitleOf("x' OR '1'='1"), "");
    HistoryStore closed;
    EXPECT_EQ(closed.LastTitleOf("http://a.test/"), "");
}

TEST_F(HistoryStoreTest, TextThatLooksLikeSqlIsStoredAsIs) {
    HistoryStore store;
    ASSERT_TRUE(store.Open(path_));
    const std::string hostile = "x'); DROP TABLE visits; --";
    ASSERT_TRUE(store.RecordVisit(hostile, hostile, 1));
    ASSERT_TRUE(store.RecordVisit("http://c.test/", "", 2));
    auto visits = store.RecentVisits(10);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[1].url, hostile);
}

TEST_F(HistoryStoreTest, ClearEmptiesTheStore) {
    HistoryStore store;
    ASSERT_TRUE(store.Open(path_));
    store.RecordVisit("http://a.test/", "A", 1);
    EXPECT_TRUE(store.Clear());
    EXPECT_TRUE(store.RecentVisits(10).empty());
}

TEST_F(HistoryStoreTest, UnusableFileMakesEveryCallANoOp) {
    FILE* f = fopen(File("file").c_str(), "wb");
    fclose(f);
    HistoryStore store;
    EXPECT_FALSE(store.Open(File("file") + "/History.sqlite"));  // below a file: never creatable
    EXPECT_FALSE(store.RecordVisit("http://a.test/", "A", 1));
    EXPECT_FALSE(store.Clear());
    EXPECT_TRUE(store.RecentVisits(10).empty());
}

TEST_F(HistoryStoreTest, GarbageFileIsRefused) {
    FILE* f = fopen(path_.c_str(), "wb");
    fputs("this is not a database, just some text that is long enough to fill a header....", f);
    fclose(f);
    HistoryStore store;
    EXPECT_FALSE(store.Open(path_));
    EXPECT_FALSE(store.RecordVisit("http://a.test/", "A", 1));
}

// Only a file that opens but is no database may be set aside by the caller; one we may not use
// now is left alone.
TEST_F(HistoryStoreTest, OpenTellsDamagedFromUnusable) {
    {
        HistoryStore store;
        ASSERT_EQ(store.OpenStore(path_), ferulo::app::HistoryOpen::Opened);
        store.RecordVisit("http://a.test/", "A", 1);
    }
    HistoryStore store;
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
    fs::create_directory(File("folder"));
    EXPECT_EQ(store.OpenStore(File("pipe")), ferulo::app::HistoryOpen::Unusable);
    EXPECT_EQ(store.OpenStore(File("folder")), ferulo::app::HistoryOpen::Unusable);

    FILE* f = fopen(File("garbage").c_str(), "wb");
    fputs("this is not a database, just some text that is long enough to fill a header....", f);
    fclose(f);
    EXPECT_EQ(store.OpenStore(File("garbage")), ferulo::app::HistoryOpen::Damaged);

    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0), 0);
    if (::geteuid() == 0 && ::seteuid(65534) != 0)
        GTEST_SKIP() << "cannot drop root rights";
    const auto result = store.OpenStore(path_);
    if (::getuid() == 0) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(result, ferulo::app::HistoryOpen::Unusable);
    ::chmod(path_.c_str(), 0600);
    EXPECT_EQ(store.OpenStore(path_), ferulo::app::HistoryOpen::Opened);
    EXPECT_EQ(store.RecentVisits(10).size(), 1u);
}

// Another user on the machine must not read the visited addresses, whatever the umask.
TEST_F(HistoryStoreTest, StoreAndItsJournalFilesArePrivate) {
    const ferulo::test::ScopedUmask usual(022);
    auto mode = [](const std::string& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    };
    const std::string older = File("Older.sqlite");
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(path_));
        ASSERT_TRUE(store.RecordVisit("http://a.test/", "A", 1));
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(mode(path_ + suffix), 0600u) << suffix;
        // A store an older version left readable for everyone, journal files and all.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(path_ + suffix, older + suffix, fs::copy_options::overwrite_existing);
            ASSERT_EQ(::chmod((older + suffix).c_str(), 0644), 0);
        }
    }
    HistoryStore store;
    ASSERT_TRUE(store.Open(older));
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(mode(older + suffix), 0600u) << suffix;

    // A link planted where a new store would go is not followed.
    fs::create_symlink(File("elsewhere.sqlite"), File("Planted.sqlite"));
    EXPECT_EQ(store.OpenStore(File("Planted.sqlite")), ferulo::app::HistoryOpen::Unusable);
    EXPECT_FALSE(fs::exists(File("elsewhere.sqlite")));
}
