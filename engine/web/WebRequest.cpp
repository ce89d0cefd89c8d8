/*
 * Downloads one address into memory through a curl easy handle. Get sets the handle up and queues
 * it with Web, whose pump then drives OnBody to collect the bytes and Finish to settle the error
 * and free the handle. A request that cannot start is returned already failed, not as null.
 * Disposing of a running request, which its destructor also does, cancels it.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include "engine/web/Web.h"

namespace eng {

namespace {
// "file:////abs/path" (a folder glued after "file:///") names the same file as "file:///abs/path".
std::string NormaliseFileUrl(std::string url) {
    constexpr std::string_view scheme = "file://";
    if (url.rfind(scheme, 0) != 0) return url;
    size_t pathStart = scheme.size();
    while (pathStart + 1 < url.size() && url[pathStart] == '/' && url[pathStart + 1] == '/')
        ++pathStart;
    return std::string(scheme) + url.substr(pathStart);
}
} // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> request(new WebRequest(NormaliseFileUrl(std::move(url))));
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Fail("cannot start a transfer");
        return request;
    }
    request->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect may lead to http or https but not to file, so a server's reply cannot point the
    // request at a local path.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 20L);
    // A stalled server is an error after a while rather than a screen that never moves.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    // curl keeps this bare pointer and the error buffer's address, so the request must outlive its
    // transfer.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
    // On failure the easy handle stays in easy_, and Dispose frees it later.
    if (!Web::Get().Start(*request)) request->Fail("cannot queue the transfer");
    return request;
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    Dispose();
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    const uint64_t limit = request->maxBytes_;
    // A negative value means the length is not known yet, so curl is asked again with each chunk
    // until it reports one.
    if (request->expected_ < 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                              &length) == CURLE_OK)
            request->expected_ = length;
        if (request->expected_ > 0 && limit > 0 && static_cast<uint64_t>(request->expected_) > limit) {
            request->tooLarge_ = true;
            return 0; // ends the transfer with a write error
        }
        // One allocation for an announced body within bounds, not a doubling series.
        if (request->expected_ > 0 && limit > 0 && request->body_.empty())
            request->body_.reserve(static_cast<size_t>(request->expected_));
    }
    // Covers bodies that announced no length or outgrow it. With a limit of 100 and 90 bytes held,
    // a chunk of 20 is refused whole; a limit of 0 means none.
    if (limit > 0 && request->body_.size() + n > limit) {
        request->tooLarge_ = true;
        return 0;
    }
    request->body_.insert(request->body_.end(), data, data + n);
    return n;
}

float WebRequest::progress() const {
    if (done_) return 1;
    // An unknown or zero length shows no progress, which also avoids dividing by zero.
    if (expected_ <= 0) return 0;
    const double p = static_cast<double>(body_.size()) / static_cast<double>(expected_);
    return p < 0.99 ? static_cast<float>(p) : 0.99f; // 1 means done, and only then
}

void WebRequest::Finish(int curlCode) {
    auto* easy = static_cast<CURL*>(easy_);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status_);
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    expected_ = length;
    // Checked first, because the refused chunk also makes curl report a write error, which would
    // hide the real reason.
    if (tooLarge_) {
        error_ = url_ + ": the body is larger than the limit of " + std::to_string(maxBytes_) + " bytes";
        if (length > 0) error_ += " (" + std::to_string(length) + " announced)";
        std::vector<uint8_t>().swap(body_); // what came is of no use; give the memory back now
    } else if (curlCode != CURLE_OK) {
        // curl may leave its buffer empty; the general text for the code is used then.
        std::string detail = curlError_[0] ? curlError_ : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (curlCode == CURLE_PARTIAL_FILE) detail = "the body was cut off (" + detail + ")";
        error_ = url_ + ": " + detail;
    } else if (status_ >= 400) {
        // Without CURLOPT_FAILONERROR curl counts a 404 reply as a success, so the status has to
        // be checked separately.
        error_ = url_ + ": HTTP status " + std::to_string(status_);
    } else if (length >= 0 && static_cast<uint64_t>(length) != body_.size()) {
        error_ = url_ + ": the body was cut off (" + std::to_string(body_.size()) + " of " +
                 std::to_string(length) + " bytes)";
    }
    done_ = true;
    curl_easy_cleanup(easy);
    // A later Dispose sees the null handle and returns, so nothing is freed twice.
    easy_ = nullptr;
}

void WebRequest::Fail(std::string why) {
    error_ = url_ + ": " + std::move(why);
    done_ = true;
}

void WebRequest::Dispose() {
    if (!easy_) return;
    // Stop finds the transfer through the handle, so it has to run before the cleanup.
    Web::Get().Stop(*this);
    curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
    // A request that already failed to queue keeps its own error.
    if (!done_) Fail("cancelled");
}

} // namespace eng
