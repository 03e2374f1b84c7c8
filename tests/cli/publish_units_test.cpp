#include <gtest/gtest.h>

#include <thread>

#include "cli/publish/lap_watch.h"
#include "cli/publish/meet_source.h"
#include "platform/http_client.h"
#include "tests/support/test_machine.h"

namespace fs = std::filesystem;

namespace quendro {
namespace {

using test::sjis;
using test::TestMachine;
using test::writeFile;

TEST(MeetSourceTest, ResultsFileCandidatesInTheOrderTheyAreTried) {
    MeetHeader header;
    header.resultFolder = u"D:\\TIMING\\kekka\\";
    header.resultFile = u"KEKKA.DAT";
    SiteControl site{u"E:\\data\\", u"E:\\res\\", u"R.DAT"};
    EXPECT_EQ(resultsFileCandidates(u"E:\\meet\\", header, site),
              (std::vector<std::u16string>{u"E:\\TIMING\\kekka\\KEKKA.DAT", u"E:\\res\\R.DAT",
                                           u"E:\\meet\\kekka\\KEKKA.DAT"}));
    // A host path has no drive letter to lend the header's folder.
    EXPECT_EQ(resultsFileCandidates(u"/srv/meet", header, SiteControl{}),
              (std::vector<std::u16string>{u"/srv/meet\\kekka\\KEKKA.DAT"}));
    // A header that names no results file leaves the site control file alone.
    EXPECT_EQ(resultsFileCandidates(u"E:\\meet\\", MeetHeader{}, site),
              (std::vector<std::u16string>{u"E:\\res\\R.DAT"}));
}

TEST(MeetSourceTest, FindsTheResultsFileOrSaysWhatIsMissing) {
    TestMachine m;
    fs::path meet = m.driveD() / "meet";
    std::u16string error;
    EXPECT_FALSE(findMeetSource(m.files(), u"D:\\meet", std::nullopt, error));
    EXPECT_NE(error.find(u"kijun.dat"), std::u16string::npos);

    writeFile(meet / "KIJUN.DAT", sjis(u"X:\\meet\\kekka\\,KEKKA.DAT,2026001,名,略"));
    EXPECT_FALSE(findMeetSource(m.files(), u"D:\\meet", std::nullopt, error));
    EXPECT_NE(error.find(u"taikai.dat"), std::u16string::npos);

    writeFile(meet / "taikai.dat", std::string(256, '\0'));
    EXPECT_FALSE(findMeetSource(m.files(), u"D:\\meet", std::nullopt, error));
    EXPECT_NE(error.find(u"D:\\meet\\kekka\\KEKKA.DAT"), std::u16string::npos);

    writeFile(meet / "kekka" / "KEKKA.DAT", std::string(384, ' '));
    auto source = findMeetSource(m.files(), u"D:\\meet", std::nullopt, error);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->resultsPath, u"D:\\meet\\kekka\\KEKKA.DAT");
    EXPECT_EQ(source->header.meetCode, u"2026001");
    EXPECT_EQ(source->header.abbreviation, u"略");

    EXPECT_FALSE(findMeetSource(m.files(), u"D:\\meet", u"D:\\none.dat", error));
    EXPECT_EQ(error, u"結果ファイルがありません: D:\\none.dat");
}

TEST(MeetSourceTest, LapFileNames) {
    EXPECT_EQ(heatOfLapFile(u"r0012"), u"0012");
    EXPECT_EQ(heatOfLapFile(u"R0001"), u"0001");
    for (std::u16string_view other : {u"r012", u"r00123", u"r0012.txt", u"x0012", u"r00a2", u""})
        EXPECT_FALSE(heatOfLapFile(other)) << std::string(other.begin(), other.end());
}

TEST(ChangeWatchTest, AFileIsSentWhenItChangedAndCameToRest) {
    ChangeWatch watch;
    FileStamp none;
    FileStamp a{true, 10, std::filesystem::file_time_type(std::chrono::seconds(1))};
    FileStamp b{true, 20, std::filesystem::file_time_type(std::chrono::seconds(2))};
    FileStamp c{true, 30, std::filesystem::file_time_type(std::chrono::seconds(3))};

    EXPECT_FALSE(watch.ready("lap/r0001.txt", none));
    EXPECT_FALSE(watch.ready("lap/r0001.txt", a));  // new: wait for one more look
    EXPECT_TRUE(watch.ready("lap/r0001.txt", a));   // at rest
    watch.sent("lap/r0001.txt", a);
    EXPECT_FALSE(watch.ready("lap/r0001.txt", a));     // sent already
    EXPECT_FALSE(watch.ready("lap/r0001.txt", b));     // being written
    EXPECT_FALSE(watch.ready("lap/r0001.txt", c));     // still being written
    EXPECT_TRUE(watch.ready("lap/r0001.txt", c));      // complete
    EXPECT_FALSE(watch.ready("lap/r0001.txt", none));  // removed: nothing to send
}

TEST(ChangeWatchTest, StampOfARealFile) {
    TestMachine m;
    fs::path file = m.root() / "r0001";
    EXPECT_FALSE(stampOf(file).exists);
    writeFile(file, "1,31.25,G");
    FileStamp first = stampOf(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 9u);
    writeFile(file, "1,31.25,G\r\n");
    EXPECT_NE(stampOf(file), first);
    EXPECT_FALSE(stampOf(m.root()).exists);  // a folder is no file
}

TEST(HttpClientTest, MessagesNeverShowThePassword) {
    EXPECT_EQ(withoutPassword("https://user:secret@swim.example.jp/swim/"),
              "https://swim.example.jp/swim/");
    EXPECT_EQ(withoutPassword("http://127.0.0.1:8808/swim/a@b/list.txt"),
              "http://127.0.0.1:8808/swim/a@b/list.txt");
    EXPECT_EQ(withoutPassword("http://u:p@host"), "http://host");
}

}  // namespace
}  // namespace quendro
