#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/address_sign_in.h"
#include "platform/certificate_problem.h"
#include "platform/curl_multi.h"
#include "platform/transfer_failure.h"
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
    // Why no answer came (None when one did); a body that came damaged has
    // its status and Damaged both. failureWord tells it.
    DownloadFailure failure = DownloadFailure::None;
    // For a Certificate failure: why, and the host that showed the certificate.
    CertificateProblem certificate = CertificateProblem::None;
    std::string host;
    // The server said "X-Quendro-Stores-Gzip: 1": it keeps a file sent as
    // NAME.gz in gzip and serves NAME from it.
    bool storesGzip = false;
    // The server stated where the body ends (bodyLengthStated): a body without
    // it ended when the connection closed, and may have lost its tail.
    bool lengthStated = false;

    bool answered() const { return status > 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

// What went wrong with an answer that was no success, in the words of every
// transfer failure (transferFailureWord): why no answer came, or the status
// that came; "" for a success.
std::u16string failureWord(const HttpAnswer& answer);

// Who a client signs in as, given apart from the address so that no password
// stands in a URL: a user and password, or else the entry of the server's host
// in a netrc file (the file given, or ~/.netrc), as libcurl reads it. Sent as
// basic authentication.
struct HttpSignIn {
    std::string user;
    std::string password;
    bool netrc = false;
    std::string netrcFile;  // empty: ~/.netrc
};

// One file of a batch of uploads: its address, its bytes and any request
// headers of its own ("Name: value").
struct Upload {
    std::string url;
    std::string bytes;
    std::vector<std::string> headers{};
};

class CurlShare;

// Plain HTTP over libcurl for the programs and helpers that need the status of
// every answer: the publisher's uploads and the checks of a shown lap file.
// User and password may stand in the URL ("http://user:secret@host/swim/").
// Each call is a transfer of its own, set up as the window's transfers are
// (time, stall and size limits, http and https only) and following no
// redirect. The transfers of one client share its connections, TLS sessions
// and looked-up names, so that the next call to the same server pays no new
// handshake; calls may come from several threads at once.
class HttpClient {
  public:
    using Limits = TransferLimits;

    // The window's limits, but a stall of 30 seconds: a busy server may take a
    // while over a large upload.
    HttpClient();
    static Limits uploadLimits();
    explicit HttpClient(Limits limits);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET; with validators, only when the resource changed since (304 otherwise).
    // A redirect comes back as its 3xx answer.
    HttpAnswer get(std::string_view url, const Validators& since = {}) const;
    // PUT of the bytes; 201 or 204 from a server that took them.
    HttpAnswer put(std::string_view url, std::string_view bytes) const;
    // PUT of every upload, each under the same limits as put(), several at a
    // time: over https as streams of one HTTP/2 connection, up to inFlight of
    // them, once the server has shown it speaks HTTP/2; otherwise over at most
    // kConnections kept HTTP/1.1 connections. The answers come in the order of
    // the uploads, each as put() would give it. Once the cancel flag is set,
    // the running uploads end and those not started end without an answer
    // (Cancelled).
    std::vector<HttpAnswer> putAll(const std::vector<Upload>& uploads,
                                   size_t inFlight = kStreams) const;
    static constexpr size_t kStreams = MultiPolicy::kUploadStreams;

    // GET of every address, several at a time as a batch of downloads is,
    // all within the time given: a read that has not ended by then ends
    // without an answer. The cancel flag is not asked (a stop reads back
    // after it is set). The answers in the order of the addresses; one whose
    // body came damaged (an encoding that does not decode) has its status and
    // its error both.
    std::vector<HttpAnswer> getAll(const std::vector<std::string>& urls,
                                   std::chrono::milliseconds within) const;
    static constexpr size_t kConnections = MultiPolicy::kConnections;

    // Every later transfer signs in so.
    void setSignIn(HttpSignIn signIn) { signIn_ = std::move(signIn); }
    // Every later transfer ends soon (as no answer, Cancelled) once *cancel
    // is true: it is asked about once a second, or more often, also while a
    // server says nothing.
    void setCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    const Limits& limits() const { return limits_; }

  private:
    Limits limits_;
    std::unique_ptr<CurlShare> share_;
    HttpSignIn signIn_;
    const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace quendro
