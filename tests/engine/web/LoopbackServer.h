#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 (a port the system picks) for download tests: each
// path answers with a set status and body, optionally cut off after some bytes while the
// header still announces the whole length, and optionally held part way until Release,
// so that a test sees a download in flight. A reply may also stream a generated tail of
// any length (never held in memory), with or without announcing it, and a queued reply
// answers once before the set one takes over.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        size_t cutAfter = std::string::npos;
        size_t holdAfter = std::string::npos;
        uint64_t generated = 0; // bytes of filler sent after the body
        bool announce = true;   // whether Content-Length is sent
    };

    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listen_ < 0) throw std::runtime_error("socket");
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0)
            throw std::runtime_error("bind");
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Set(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void Set(const std::string& path, const std::vector<uint8_t>& body) {
        Set(path, Reply{200, std::string(body.begin(), body.end())});
    }
    // Answers the next request for the path with this, then the set reply again.
    void Queue(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        queued_[path].push_back(std::move(reply));
    }
    // Body bytes sent for the path so far.
    uint64_t Sent(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = sent_.find(path);
        return it == sent_.end() ? 0 : it->second;
    }
    // Lets a held reply go on.
    void Release(const std::string& path) {
        std::lock_guard lock(mutex_);
        released_[path] = true;
    }
    bool Holding(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return holding_ == path;
    }
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int TotalHits() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [path, count] : hits_)
            n += count;
        return n;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
        }
    }
    void Answer(int client) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Reply reply{404, "not here"};
        {
            std::lock_guard lock(mutex_);
            hits_[path] += 1;
            if (auto q = queued_.find(path); q != queued_.end() && !q->second.empty()) {
                reply = q->second.front();
                q->second.erase(q->second.begin());
            } else if (auto it = replies_.find(path); it != replies_.end()) {
                reply = it->second;
            }
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
        if (reply.announce)
            out += "Content-Length: " + std::to_string(reply.body.size() + reply.generated) + "\r\n";
        out += "Connection: close\r\n\r\n";
        const std::string body = reply.body.substr(0, reply.cutAfter);
        if (reply.generated > 0) {
            if (!Send(client, out + body)) return;
            Count(path, body.size());
            const std::string filler(64 << 10, 'z');
            for (uint64_t left = reply.generated; left > 0 && !stop_;) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(left, filler.size()));
                if (!Send(client, filler.substr(0, n))) return; // the client hung up
                Count(path, n);
                left -= n;
            }
            return;
        }
        if (reply.holdAfter == std::string::npos || reply.holdAfter > body.size()) {
            if (Send(client, out + body)) Count(path, body.size());
            return;
        }
        if (!Send(client, out + body.substr(0, reply.holdAfter))) return;
        {
            std::lock_guard lock(mutex_);
            holding_ = path;
        }
        while (!stop_ && !Released(path))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            std::lock_guard lock(mutex_);
            holding_.clear();
        }
        Send(client, body.substr(reply.holdAfter));
    }
    void Count(const std::string& path, uint64_t n) {
        std::lock_guard lock(mutex_);
        sent_[path] += n;
    }
    bool Send(int client, const std::string& out) {
        size_t sent = 0;
        while (sent < out.size()) {
            ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    bool Released(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = released_.find(path);
        if (it == released_.end() || !it->second) return false;
        it->second = false; // one release per hold
        return true;
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::vector<Reply>> queued_;
    std::map<std::string, uint64_t> sent_;
    std::map<std::string, bool> released_;
    std::string holding_;
};
