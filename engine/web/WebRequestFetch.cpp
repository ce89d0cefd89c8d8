// Web requests in the browser, through its fetch. Addresses in the streaming-assets
// folder are fetched from the page's own origin over HTTP, as a phone fetches them from
// its server; other file addresses name the browser's file system (the saves).
#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <filesystem>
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

// File addresses are percent-encoded (FileUrl); the file system wants the bytes.
std::string DecodePath(const std::string& path) {
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        int hi = 0, lo = 0;
        if (path[i] == '%' && i + 2 < path.size() && (hi = hex(path[i + 1])) >= 0 &&
            (lo = hex(path[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// Stops the browser's transfer: the rest of an oversized body never comes in.
void AbortTransfer(emscripten_fetch_t* fetch) {
    EM_ASM(
        {
            var xhr = Fetch.xhrs[$0 - 1];
            if (xhr) xhr.abort();
        },
        fetch->id);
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
        const std::string path = DecodePath(address.substr(kFileScheme.size()));
        address = StreamingAddress(path);
        if (address.empty()) {
            // A file of the page's own file system: read at the next pump, as the desktop's
            // file transfers are, so a ceiling set after Get still holds.
            if (!Web::Get().Start(*request)) request->Fail("cannot queue the transfer");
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
        WebRequest* r = FetchQueue::Owner(f);
        if (!r || r->tooLarge_) return;
        if (OnBody(nullptr, f->dataOffset + f->numBytes, f->totalBytes, r) == 0) {
            AbortTransfer(f);
            FetchQueue::Ended(f, false);
        }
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
// Returns 0 when the body passes the ceiling, as the desktop's write callback does.
size_t WebRequest::OnBody(char*, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const uint64_t limit = request->maxBytes_;
    if (count > 0) request->expected_ = static_cast<int64_t>(count);
    if (limit > 0 && (size > limit || (count > 0 && count > limit))) {
        request->tooLarge_ = true;
        return 0;
    }
    request->body_.resize(size);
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
    if (!fetch) { // a file of the page's own file system
        const std::string path = DecodePath(url_.substr(kFileScheme.size()));
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && maxBytes_ > 0 && size > maxBytes_) {
            tooLarge_ = true;
            expected_ = static_cast<int64_t>(size);
            error_ = url_ + ": the body is larger than the limit of " + std::to_string(maxBytes_) +
                     " bytes (" + std::to_string(size) + " announced)";
        } else if (auto bytes = Storage::ReadFile(path)) {
            body_.assign(bytes->begin(), bytes->end());
            expected_ = static_cast<int64_t>(bytes->size());
            status_ = 200;
        } else {
            error_ = url_ + ": no such file";
        }
        done_ = true;
        return;
    }
    status_ = fetch->status;
    if (!tooLarge_ && maxBytes_ > 0 && fetch->numBytes > maxBytes_)
        tooLarge_ = true; // no progress came first
    if (!tooLarge_) {
        body_.assign(fetch->data, fetch->data + fetch->numBytes);
        expected_ = fetch->totalBytes > 0 ? static_cast<int64_t>(fetch->totalBytes) : -1;
    }
    if (tooLarge_) {
        error_ = url_ + ": the body is larger than the limit of " + std::to_string(maxBytes_) + " bytes";
        if (expected_ > 0) error_ += " (" + std::to_string(expected_) + " announced)";
        std::vector<uint8_t>().swap(body_); // what came is of no use; give the memory back now
    } else if (status_ >= 400) {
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
    if (!easy_) {
        if (!done_) { // a file read still waiting for the pump
            Web::Get().Stop(*this);
            Fail("cancelled");
        }
        return;
    }
    Web::Get().Stop(*this);
    FetchQueue::Release(static_cast<emscripten_fetch_t*>(easy_));
    easy_ = nullptr;
    if (!done_) Fail("cancelled");
}

} // namespace eng
#endif
