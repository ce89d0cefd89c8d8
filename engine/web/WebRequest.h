#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A GET of an http, https or file address, run by the Web pump a little every frame.
// Releasing the last reference cancels a transfer still running.
class WebRequest {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    // The same with a ceiling on the body (see LimitBytes).
    static std::shared_ptr<WebRequest> Get(std::string url, uint64_t maxBytes) {
        std::shared_ptr<WebRequest> request = Get(std::move(url));
        request->LimitBytes(maxBytes);
        return request;
    }

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // 0..1; stays 0 while the size is unknown and is 1 once done.
    float progress() const;
    // Empty when the transfer succeeded. An HTTP status of 400 or more and a body shorter
    // than its announced length are errors too.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    long responseCode() const { return status_; }
    const std::vector<uint8_t>& bytes() const { return body_; }
    // The body, handed over (a large one need not be copied); the request keeps none.
    std::vector<uint8_t> TakeBytes() { return std::move(body_); }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    uint64_t bytesDownloaded() const { return body_.size(); }
    // Announced size in bytes, or -1 while unknown.
    int64_t expectedBytes() const { return expected_; }

    // A body may not grow past this many bytes (0: no ceiling): an announced length above it,
    // or the first byte past it, ends the transfer with an error, so a hostile or mistaken
    // server cannot fill the memory. Set before the first frame pumps the request.
    void LimitBytes(uint64_t maxBytes) { maxBytes_ = maxBytes; }
    uint64_t byteLimit() const { return maxBytes_; }
    // Whether the transfer ended because the body passed the ceiling.
    bool tooLarge() const { return tooLarge_; }

    // Cancels the transfer; the request reads as done with an error afterwards.
    void Dispose();

    // Web pump side.
    void* handle() const { return easy_; }
    void Finish(int curlCode);

private:
    explicit WebRequest(std::string url);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    void Fail(std::string why);

    std::string url_;
    void* easy_ = nullptr; // CURL*
    std::vector<uint8_t> body_;
    std::string error_;
    char curlError_[256] = {};
    long status_ = 0;
    int64_t expected_ = -1;
    uint64_t maxBytes_ = 0;
    bool tooLarge_ = false;
    bool done_ = false;
};

} // namespace eng
