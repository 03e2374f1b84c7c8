#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <thread>

#include "cli/publish/lap_watch.h"
#include "cli/publish/meet_folder.h"
#include "cli/publish/meet_source.h"
#include "cli/publish/sign_in.h"
#include "platform/http_client.h"
#include "tests/support/test_machine.h"

namespace fs = std::filesystem;

namespace quendro {
namespace {

using test::sjis;
using test::TestMachine;
using test::writeFile;

TEST(MeetSourceTest, FindsTheResultsFileOrSaysWhatIsMissing) {
    TestMachine m;
    fs::path meet = m.driveD() / "meet";
    std::u16string error;
    EXPECT_FALSE(findMeetSource(m.files(), u"D:\\meet", std::nullopt, error));
    EXPECT_EQ(error, u"フォルダがありません: D:\\meet\\");  // the folder, not its header

    fs::create_directories(meet);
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

    // A lap file goes at the first look that finds it changed, while it moves.
    const auto busy = ChangeWatch::Pace::Busy;
    const auto now = ChangeWatch::Clock::now();
    EXPECT_TRUE(watch.ready("lap/r0002.txt", a, now, busy));  // new
    watch.sent("lap/r0002.txt", a);
    EXPECT_FALSE(watch.ready("lap/r0002.txt", a, now, busy));  // sent already
    EXPECT_FALSE(watch.moving("lap/r0002.txt"));
    EXPECT_TRUE(watch.ready("lap/r0002.txt", b, now, busy));   // being written
    EXPECT_TRUE(watch.moving("lap/r0002.txt"));
}

// The meet folder is there while it can be listed and holds its header; a
// share that dropped, or the empty mount point it leaves, is not the meet.
TEST(MeetFolderTest, SeenOnlyAsAFolderHoldingItsHeader) {
    TestMachine m;
    fs::path meet = m.driveD() / "meet";
    fs::path away = m.driveD() / "away";
    writeFile(meet / "kijun.dat", sjis(u"D:\\meet\\kekka\\,KEKKA.DAT,2026001,名,略"));
    writeFile(meet / "taikai.dat", std::string(256, '\0'));
    writeFile(meet / "kekka" / "KEKKA.DAT", std::string(384, ' '));
    std::u16string error;
    auto source = findMeetSource(m.files(), u"D:\\meet", std::nullopt, error);
    ASSERT_TRUE(source);
    std::ostringstream err;
    OnceTold told(err);
    MeetFolder folder(m.files(), *source, told);
    EXPECT_EQ(folder.shownFolder(), "D:\\meet (" + fs::weakly_canonical(meet).string() + ")");
    struct Row {
        const char* state;
        std::function<void()> make;
        bool seen;
    };
    const std::vector<Row> rows = {
        {"there", [] {}, true},
        {"moved away", [&] { fs::rename(meet, away); }, false},
        {"an empty folder in its place", [&] { fs::create_directory(meet); }, false},
        {"its header a folder", [&] { fs::create_directory(meet / "kijun.dat"); }, false},
        {"a file in its place",
         [&] {
             fs::remove_all(meet);
             writeFile(meet, "x");
         },
         false},
        {"back",
         [&] {
             fs::remove(meet);
             fs::rename(away, meet);
         },
         true},
    };
    for (const Row& row : rows) {
        row.make();
        EXPECT_EQ(folder.seen(), row.seen) << row.state;
    }
    EXPECT_EQ(err.str(), "");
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

TEST(SignInTest, ThePasswordOfTheCommandLineIsOverwrittenInPlace) {
    struct Case {
        std::string argument;
        std::string after;
        bool hidden;
    };
    const Case cases[] = {
        {"http://u:secret@host/swim/", "http://u:******@host/swim/", true},
        {"http://u:pa/s@s@host/swim/", "http://u:******@host/swim/", true},
        {"http://u:@host/", "http://u:@host/", false},
        {"http://u@host/", "http://u@host/", false},
        {"http://127.0.0.1:8808/swim/", "http://127.0.0.1:8808/swim/", false},
    };
    for (Case c : cases) {
        std::string argument = c.argument;
        EXPECT_EQ(hidePasswordIn(argument.data()), c.hidden) << c.argument;
        EXPECT_EQ(argument, c.after);
    }
}

TEST(SignInTest, TheAddressComesFirstThenTheVariablesThenNetrc) {
    PublishSignIn chosen = choosePublishSignIn("http://a:b@h/swim/", "envuser", "envpw", {});
    EXPECT_EQ(chosen.source, SignInSource::Address);
    EXPECT_EQ(chosen.address, "http://h/swim/");
    EXPECT_EQ(chosen.signIn.user, "a");
    EXPECT_EQ(chosen.signIn.password, "b");
    EXPECT_FALSE(chosen.signIn.netrc);

    chosen = choosePublishSignIn("http://h/swim/", "envuser", "p/w@x", std::string("/n"));
    EXPECT_EQ(chosen.source, SignInSource::Environment);
    EXPECT_EQ(chosen.signIn.user, "envuser");
    EXPECT_EQ(chosen.signIn.password, "p/w@x");
    EXPECT_FALSE(chosen.signIn.netrc);

    chosen = choosePublishSignIn("http://h/swim/", nullptr, "ignored", std::string("/n/netrc"));
    EXPECT_EQ(chosen.source, SignInSource::Netrc);
    EXPECT_TRUE(chosen.signIn.netrc);
    EXPECT_EQ(chosen.signIn.netrcFile, "/n/netrc");
    EXPECT_TRUE(chosen.signIn.user.empty());
    chosen = choosePublishSignIn("http://h/swim/", "", nullptr, {});
    EXPECT_EQ(chosen.source, SignInSource::Netrc);
    EXPECT_TRUE(chosen.signIn.netrcFile.empty());  // ~/.netrc, as libcurl finds it
}

// Only whole lines of a lap file go out, unless its last line may go unfinished.
TEST(ChangeWatchTest, OnlyWholeLinesOfALapFile) {
    struct Case {
        std::string bytes;
        bool unfinishedToo;
        std::string sent;
    };
    const Case cases[] = {
        {"", false, ""},
        {"1,31.25,G", false, ""},
        {"1,31.25,G", true, "1,31.25,G"},
        {"1,31.25\r\n2,3", false, "1,31.25\r\n"},
        {"1,31.25\r\n2,3", true, "1,31.25\r\n2,3"},
        {"1,31.25\r\n2,32.00\r\n", false, "1,31.25\r\n2,32.00\r\n"},
        {"1,31.25\r", false, "1,31.25\r"},
        {"1,31.25\n2", false, "1,31.25\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(wholeLinesOf(c.bytes, c.unfinishedToo)), c.sent) << c.bytes;
}

TEST(ChangeWatchTest, AnUnfinishedLineGoesOnceTheFileHasRested) {
    ChangeWatch watch;
    using namespace std::chrono;
    // A file changed just now (its own time stamp gives no rest yet).
    FileStamp fresh{true, 12, std::filesystem::file_time_type::clock::now()};
    auto t0 = ChangeWatch::Clock::now();
    EXPECT_FALSE(watch.ready("lap/r0001.txt", fresh, t0));
    EXPECT_TRUE(watch.ready("lap/r0001.txt", fresh, t0 + milliseconds(400)));
    watch.sent("lap/r0001.txt", fresh, ChangeWatch::Held::Lines);
    EXPECT_FALSE(watch.holds("lap/r0001.txt", fresh));
    EXPECT_FALSE(watch.ready("lap/r0001.txt", fresh, t0 + milliseconds(800)));
    EXPECT_FALSE(watch.rested("lap/r0001.txt", fresh, t0 + milliseconds(1999)));
    EXPECT_TRUE(watch.rested("lap/r0001.txt", fresh, t0 + milliseconds(2000)));
    EXPECT_TRUE(watch.ready("lap/r0001.txt", fresh, t0 + milliseconds(2000)));
    watch.sent("lap/r0001.txt", fresh);
    EXPECT_TRUE(watch.holds("lap/r0001.txt", fresh));
    EXPECT_FALSE(watch.ready("lap/r0001.txt", fresh, t0 + milliseconds(2400)));
    // A file held back waits for its next change.
    watch.sent("taikai.txt", fresh, ChangeWatch::Held::Back);
    EXPECT_FALSE(watch.ready("taikai.txt", fresh, t0 + seconds(9)));
    EXPECT_FALSE(watch.holds("taikai.txt", fresh));
    // One that could not be read (gone since the look, a share away) is tried
    // again at every look, unchanged.
    watch.sent("ind2.txt", fresh, ChangeWatch::Held::Unread);
    EXPECT_TRUE(watch.ready("ind2.txt", fresh, t0 + seconds(9)));
    EXPECT_FALSE(watch.holds("ind2.txt", fresh));
    // A file whose time stamp is old has rested already.
    FileStamp old{true, 12, std::filesystem::file_time_type::clock::now() - seconds(2)};
    EXPECT_TRUE(watch.rested("lap/r0002.txt", old, t0));
}

}  // namespace
}  // namespace quendro
