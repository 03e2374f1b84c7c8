#pragma once

#include <string>
#include <string_view>

#include "platform/transfer_limits.h"

namespace quendro {

// The validators of an earlier answer: a conditional download sends them back
// (If-None-Match, If-Modified-Since) and the server answers 304 when the
// resource is unchanged.
struct Validators {
    std::string etag;
    std::string lastModified;
    bool empty() const { return etag.empty() && lastModified.empty(); }
};

// What a server answered. status is 0 when no answer came at all.
struct HttpAnswer {
    long status = 0;
    std::string body;
    Validators validators;
    std::string error;  // why no answer came, in the words of libcurl

    bool answered() const { return status > 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

// Plain HTTP over libcurl for the programs and helpers that need the status of
// every answer: the publisher's uploads and the checks of a shown lap file.
// User and password may stand in the URL ("http://user:secret@host/swim/").
// Each call is a transfer of its own, set up as the window's transfers are
// (time, stall and size limits, http and https only) and following no
// redirect; calls from several threads do not share anything.
class HttpClient {
  public:
    using Limits = TransferLimits;

    // The window's limits, but a stall of 30 seconds: a busy server may take a
    // while over a large upload.
    HttpClient();
    explicit HttpClient(Limits limits);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET; with validators, only when the resource changed since (304 otherwise).
    // A redirect comes back as its 3xx answer.
    HttpAnswer get(std::string_view url, const Validators& since = {}) const;
    // PUT of the bytes; 201 or 204 from a server that took them.
    HttpAnswer put(std::string_view url, std::string_view bytes) const;

  private:
    Limits limits_;
};

// The URL without "user:password@", for messages.
std::string withoutPassword(std::string_view url);

}  // namespace quendro
