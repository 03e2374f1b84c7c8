#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace quendro {

// Where the publisher's user and password come from, in the order asked.
enum class SignInSource {
    Address,      // "http://user:secret@host/swim/": works, but every user of the machine can read it
    Environment,  // QUENDRO_PUBLISH_USER and QUENDRO_PUBLISH_PASSWORD
    Netrc,        // the host's entry in --netrc-file, or in ~/.netrc (none at all is fine)
};

struct PublishSignIn {
    std::string address;  // the base address without any user and password
    HttpSignIn signIn;
    SignInSource source = SignInSource::Netrc;
};

// Settles the sign-in from the base address, the two variables (null when not
// set) and the netrc file given on the command line.
PublishSignIn choosePublishSignIn(std::string_view baseUrl, const char* user,
                                  const char* password, std::optional<std::string> netrcFile);

// Overwrites, in place, the password of a base address given on the command
// line with "*", so that the process's command line (/proc/PID/cmdline) no
// longer shows it. The argument keeps its length; false when it held none.
bool hidePasswordIn(char* argument);

}  // namespace quendro
