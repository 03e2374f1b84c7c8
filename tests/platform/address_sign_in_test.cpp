// The address that messages show: the sign-in taken out, whatever the
// password holds.
#include <gtest/gtest.h>

#include "platform/address_sign_in.h"
#include "platform/text_rules.h"

namespace quendro {
namespace {

TEST(AddressSignInTest, MessagesNeverShowThePassword) {
    EXPECT_EQ(withoutPassword("https://user:secret@swim.example.jp/swim/"),
              "https://swim.example.jp/swim/");
    EXPECT_EQ(withoutPassword("http://127.0.0.1:8808/swim/a@b/list.txt"),
              "http://127.0.0.1:8808/swim/a@b/list.txt");
    EXPECT_EQ(withoutPassword("http://u:p@host"), "http://host");
}

// A password may hold "/", "@", ":" and percent-encoded bytes: taken apart from
// the address, and never left in what a message shows.
TEST(AddressSignInTest, TheSignInIsTakenOutOfTheAddressWhateverThePasswordHolds) {
    struct Case {
        const char* url;
        const char* address;
        bool present;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8808/swim/", "http://127.0.0.1:8808/swim/", false, "", ""},
        {"http://u:secret@host/swim/", "http://host/swim/", true, "u", "secret"},
        {"http://u:pa/ss@host/swim/", "http://host/swim/", true, "u", "pa/ss"},
        {"http://u:p@ss@host:8808/swim/", "http://host:8808/swim/", true, "u", "p@ss"},
        {"http://u:a/b@c/d@host/swim/", "http://host/swim/", true, "u", "a/b@c/d"},
        {"http://u:p:w@host/", "http://host/", true, "u", "p:w"},
        {"http://u:p%2Fw%40x@host/", "http://host/", true, "u", "p/w@x"},
        {"https://only@host/swim/", "https://host/swim/", true, "only", ""},
        {"http://127.0.0.1:8808/swim/a@b/list.txt", "http://127.0.0.1:8808/swim/a@b/list.txt",
         false, "", ""},
        {"http://[::1]:8808/swim/a@b/", "http://[::1]:8808/swim/a@b/", false, "", ""},
        {"http://u:p@[::1]:8808/swim/", "http://[::1]:8808/swim/", true, "u", "p"},
        // Digits after the user look like a port: the "@" in the first folder
        // ends the sign-in, one further down is the path's (above).
        {"http://meet:12/34@127.0.0.1:8808/swim/", "http://127.0.0.1:8808/swim/", true, "meet",
         "12/34"},
        {"http://meet:12/3@4@host/swim/", "http://host/swim/", true, "meet", "12/3@4"},
        {"http://u:パス@host/", "http://host/", true, "u", "パス"},
    };
    for (const Case& c : cases) {
        AddressSignIn split = splitSignIn(c.url);
        EXPECT_EQ(split.address, c.address) << c.url;
        EXPECT_EQ(split.present, c.present) << c.url;
        EXPECT_EQ(split.user, c.user) << c.url;
        EXPECT_EQ(split.password, c.password) << c.url;
        EXPECT_EQ(withoutPassword(c.url), c.address) << c.url;
        EXPECT_EQ(withoutPassword(fromUtf8(c.url)), fromUtf8(c.address)) << c.url;
    }
}

}  // namespace
}  // namespace quendro
