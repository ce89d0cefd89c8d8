// Web requests in the browser, through its fetch. Addresses in the streaming-assets
// folder are fetched from the page's own origin over HTTP, as a phone fetches them from
// its server; other file addresses name the browser's file system (the saves).
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <string_view>

#include "engine/core/Storage.h"
#include "engine/web/FetchQueue.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"

namespace eng {

namespace {
constexpr std::string_view kFileScheme = "file://";

std::string NormaliseFileUrl(std::string url) {
    if (url.rfind(kFileScheme, 0) != 0) return url;
    size_t pathStart = kFileScheme.size();
    while (pathStart + 1 < url.size() && url[pathStart] == '/' && url[pathStart + 1] == '/')
        ++pathStart;
    return std::string(kFileScheme) + url.substr(pathStart);
}

// "StreamingAssets/x.bundle", relative to the page, for a file in the streaming assets.
std::string StreamingAddress(const std::string& path) {
    std::string root = Storage::StreamingAssetsPath().string();
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
        return {};
    return "StreamingAssets/" + path.substr(root.size() + 1);
}
} // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> request(new WebRequest(NormaliseFileUrl(std::move(url))));
    std::string address = request->url_;
    if (address.rfind(kFileScheme, 0) == 0) {
        const std::string path = address.substr(kFileScheme.size());
        address = StreamingAddress(path);
        if (address.empty()) {
            // A file of the page's own file system is there at once.
            if (auto bytes = Storage::ReadFile(path)) {
                request->body_.assign(bytes->begin(), bytes->end());
                request->expected_ = static_cast<int64_t>(bytes->size());
                request->status_ = 200;
                request->done_ = true;
            } else {
                request->Fail("no such file");
            }
            return request;
        }
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = [](emscripten_fetch_t* f) { FetchQueue::Ended(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { FetchQueue::Ended(f, false); };
    attr.onprogress = [](emscripten_fetch_t* f) {
        // The bytes come at the end; meanwhile the count alone moves the progress.
        if (WebRequest* r = FetchQueue::Owner(f))
            OnBody(nullptr, f->dataOffset + f->numBytes, f->totalBytes, r);
    };
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, address.c_str());
    if (!fetch) {
        request->Fail("cannot start a transfer");
        return request;
    }
    request->easy_ = fetch;
    FetchQueue::Track(fetch, request.get());
    if (!Web::Get().Start(*request)) request->Fail("cannot queue the transfer");
    return request;
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    Dispose();
}

// In the browser: `size` bytes have arrived of `count` announced (0 while unknown).
size_t WebRequest::OnBody(char*, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    request->body_.resize(size);
    if (count > 0) request->expected_ = static_cast<int64_t>(count);
    return size;
}

float WebRequest::progress() const {
    if (done_) return 1;
    if (expected_ <= 0) return 0;
    const double p = static_cast<double>(body_.size()) / static_cast<double>(expected_);
    return p < 0.99 ? static_cast<float>(p) : 0.99f; // 1 means done, and only then
}

void WebRequest::Finish(int code) {
    auto* fetch = static_cast<emscripten_fetch_t*>(easy_);
    status_ = fetch->status;
    body_.assign(fetch->data, fetch->data + fetch->numBytes);
    expected_ = fetch->totalBytes > 0 ? static_cast<int64_t>(fetch->totalBytes) : -1;
    if (status_ >= 400) {
        error_ = url_ + ": HTTP status " + std::to_string(status_);
    } else if (code != 0 || status_ == 0) {
        std::string detail = fetch->statusText[0] ? fetch->statusText : "the request failed";
        error_ = url_ + ": " + detail;
    } else if (expected_ >= 0 && static_cast<uint64_t>(expected_) != body_.size()) {
        error_ = url_ + ": the body was cut off (" + std::to_string(body_.size()) + " of " +
                 std::to_string(expected_) + " bytes)";
    }
    done_ = true;
    FetchQueue::Release(fetch);
    easy_ = nullptr;
}

void WebRequest::Fail(std::string why) {
    error_ = url_ + ": " + std::move(why);
    done_ = true;
}

void WebRequest::Dispose() {
    if (!easy_) return;
    Web::Get().Stop(*this);
    FetchQueue::Release(static_cast<emscripten_fetch_t*>(easy_));
    easy_ = nullptr;
    if (!done_) Fail("cancelled");
}

} // namespace eng
#endif
