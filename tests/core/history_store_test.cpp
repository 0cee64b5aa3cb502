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
