/*
 * Drives eng::WebRequest against a LoopbackServer, which answers from a thread of its own, and
 * against files in a temporary folder. A test sets a reply, starts the request with Get, steps
 * frames through Finish and then reads the outcome, status, error text and bytes. A request makes
 * no progress until a frame runs, so what is checked before the first step is its starting state.
 * The last test covers the reachability answer, which hangs on a global flag and needs no
 * transfer.
 */
#include <gtest/gtest.h>

#include "engine/core/RunFlags.h"
#include "engine/web/Network.h"
#include "engine/web/WebRequest.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "tests/engine/bundle/AssetTestSupport.h"
#include "tests/engine/web/LoopbackServer.h"

namespace {

class WebRequestTest : public WorldFixture {
protected:
    // The offline flag outlives the fixture and the reachability test leaves it true, so it is put
    // back here, which also happens when an assertion ends a test early.
    void TearDown() override {
        eng::RunFlags::offline = false;
        WorldFixture::TearDown();
    }
    // Hands on what StepUntil reports. Callers wrap it in ASSERT_TRUE because the checks that
    // follow read a finished request.
    static bool Finish(const std::shared_ptr<eng::WebRequest>& r) {
        return StepUntil([&] { return r->isDone(); });
    }
    // A new server for each test, so hit and byte counts start at zero and no reply carries over.
    LoopbackServer server_;
    TempDir dir_;
};

TEST_F(WebRequestTest, HttpBodyArrivesAcrossFramesWithStatusAndFullProgress) {
    const std::string body(200000, 'x');
    server_.Set("/big.bin", LoopbackServer::Reply{200, body});
    auto r = eng::WebRequest::Get(server_.Url("/big.bin"));
    EXPECT_FALSE(r->isDone()) << "nothing moves until a frame pumps it";
    EXPECT_EQ(r->progress(), 0);
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->bytesDownloaded(), body.size());
    EXPECT_EQ(r->text(), body);
    EXPECT_EQ(r->progress(), 1);
    EXPECT_EQ(server_.Hits("/big.bin"), 1);
}

TEST_F(WebRequestTest, ServerErrorsAndCutBodiesAreErrors) {
    struct Case {
        const char* path;
        LoopbackServer::Reply reply;
        long status;
        const char* inError;
    };
    // The third value of /cut is cutAfter: the header announces 5000 bytes, 1000 are sent and the
    // connection closes. The status line has arrived by then, so the code is 200 although the
    // request fails.
    const Case cases[] = {
        {"/missing", {404, "no"}, 404, "HTTP status 404"},
        {"/broken", {500, "oops"}, 500, "HTTP status 500"},
        {"/cut", {200, std::string(5000, 'y'), 1000}, 200, "cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server_.Set(c.path, c.reply);
        auto r = eng::WebRequest::Get(server_.Url(c.path));
        ASSERT_TRUE(Finish(r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_EQ(r->responseCode(), c.status);
        EXPECT_NE(r->error().find(c.inError), std::string::npos) << r->error();
        EXPECT_NE(r->error().find(c.path), std::string::npos) << "the error names the address";
    }
}

TEST_F(WebRequestTest, FileAddressesReadWithOrWithoutAnExtraSlash) {
    auto file = dir_.Write("data/cache.bin", "cached bytes");
    // With an absolute path, which brings its own slash, the two prefixes give three and four
    // slashes in a row.
    for (const std::string& prefix : {std::string("file://"), std::string("file:///")}) {
        SCOPED_TRACE(prefix);
        auto r = eng::WebRequest::Get(prefix + file.string());
        ASSERT_TRUE(Finish(r));
        EXPECT_TRUE(r->succeeded()) << r->error();
        EXPECT_EQ(r->text(), "cached bytes");
    }
    auto missing = eng::WebRequest::Get("file://" + (dir_.path() / "nope.bin").string());
    ASSERT_TRUE(Finish(missing));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_NE(missing->error().find("nope.bin"), std::string::npos);
}

// Whatever the server sends, the body stops at the ceiling: announced or not, and a 1.5 GiB
// stream is cut off near the start rather than read to its end.
TEST_F(WebRequestTest, ABodyPastItsCeilingIsRefusedEarly) {
    // This is the 1048576 spelled out in the expected error text below, so the two must change
    // together.
    constexpr uint64_t limit = 1 << 20;
    constexpr uint64_t huge = uint64_t{3} << 29; // 1.5 GiB, generated as it is sent
    struct Case {
        const char* path;
        LoopbackServer::Reply reply;
        bool succeeds;
    };
    // The two npos values pass over cutAfter and holdAfter to reach the generated length and the
    // announce flag. Without an announced length, counting the bytes as they arrive is the one way
    // to notice the excess, even when it is a single byte.
    const Case cases[] = {
        {"/announced-huge", {200, "", std::string::npos, std::string::npos, huge, true}, false},
        {"/unannounced-huge", {200, "", std::string::npos, std::string::npos, huge, false}, false},
        {"/one-past", {200, std::string(limit + 1, 'p')}, false},
        {"/unannounced-one-past", {200, "", std::string::npos, std::string::npos, limit + 1, false}, false},
        {"/exactly", {200, std::string(limit, 'e')}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server_.Set(c.path, c.reply);
        auto r = eng::WebRequest::Get(server_.Url(c.path), limit);
        EXPECT_EQ(r->byteLimit(), limit);
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r->succeeded(), c.succeeds) << r->error();
        EXPECT_EQ(r->tooLarge(), !c.succeeds);
        // Capacity and not size is checked, since a buffer that grows by doubling could hold more
        // than the limit while its content still fits.
        EXPECT_LE(r->bytes().capacity(), limit) << "no more memory than the ceiling";
        if (c.succeeds) {
            EXPECT_EQ(r->bytesDownloaded(), limit);
        } else {
            EXPECT_NE(r->error().find("larger than the limit of 1048576 bytes"), std::string::npos)
                << r->error();
            EXPECT_EQ(r->bytesDownloaded(), 0u) << "what came is let go";
        }
    }
    // The server counts what it has handed to the socket, including bytes the client never reads,
    // so the bound is a loose 64 MiB: far above the 1 MiB limit, far below the 1536 MiB on offer.
    EXPECT_LT(server_.Sent("/announced-huge"), uint64_t{64} << 20) << "the announced size alone ends it";
    EXPECT_LT(server_.Sent("/unannounced-huge"), uint64_t{64} << 20) << "cut off near the ceiling";
}

TEST_F(WebRequestTest, OtherSchemesAreRefused) {
    // A refusal still yields a request object that finishes with an error, so callers handle it
    // like a failed transfer.
    auto r = eng::WebRequest::Get("ftp://127.0.0.1/file");
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r->succeeded());
    EXPECT_FALSE(r->error().empty());
}

TEST_F(WebRequestTest, DisposingCancelsARunningTransfer) {
    server_.Set("/slow", LoopbackServer::Reply{200, std::string(1000, 'z'), 10});
    auto r = eng::WebRequest::Get(server_.Url("/slow"));
    // No frame runs between Get and the checks, so Dispose itself must mark the request done and
    // set the error.
    r->Dispose();
    EXPECT_TRUE(r->isDone());
    EXPECT_NE(r->error().find("cancelled"), std::string::npos);
    Frames(3); // the pump no longer knows it
}

TEST_F(WebRequestTest, ReachabilityFollowsTheOfflineFlag) {
    // Both values are tried in one test, so the answer has to be read from the flag at each call
    // and not remembered from the first.
    eng::RunFlags::offline = false;
    EXPECT_EQ(eng::Network::Reachability(), eng::NetState::Reachable);
    eng::RunFlags::offline = true;
    EXPECT_EQ(eng::Network::Reachability(), eng::NetState::NotReachable);
    EXPECT_FALSE(eng::Network::IsReachable());
}

} // namespace
