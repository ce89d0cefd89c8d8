#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/WeakLifeToken.h"

namespace {

TEST(LifeTokenTest, WeakCopiesExpireWhenTheOwnerGoesAndStayExpired) {
    EXPECT_TRUE(eng::WeakLifeToken().expired()) << "an empty one never lived";
    auto owner = std::make_unique<eng::LifeToken>();
    const eng::WeakLifeToken early(*owner);
    EXPECT_TRUE(*owner);
    EXPECT_FALSE(early.expired());

    owner->reset();
    EXPECT_FALSE(*owner);
    EXPECT_TRUE(early.expired());
    EXPECT_TRUE(eng::WeakLifeToken(*owner).expired()) << "made after the reset";
    owner->reset(); // twice is harmless
    owner.reset();  // and so is the destructor after it

    // The freed slots go to new owners: none of them revives an old copy.
    std::vector<std::unique_ptr<eng::LifeToken>> next;
    std::vector<eng::WeakLifeToken> gone;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) {
            next.push_back(std::make_unique<eng::LifeToken>());
            gone.emplace_back(*next.back());
        }
        next.clear(); // destroyed without a reset
    }
    auto fresh = std::make_unique<eng::LifeToken>();
    const eng::WeakLifeToken now(*fresh);
    EXPECT_TRUE(early.expired());
    for (const auto& w : gone)
        EXPECT_TRUE(w.expired());
    EXPECT_FALSE(now.expired());
}

TEST(LifeTokenTest, ManyOwnersAtOnceEachAnswerForThemselves) {
    // More than one chunk of the table, with every other owner gone.
    std::vector<std::unique_ptr<eng::LifeToken>> owners;
    std::vector<eng::WeakLifeToken> copies;
    for (int i = 0; i < 10000; ++i) {
        owners.push_back(std::make_unique<eng::LifeToken>());
        copies.emplace_back(*owners.back());
    }
    for (size_t i = 0; i < owners.size(); i += 2)
        owners[i].reset();
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copies[i].expired(), i % 2 == 0) << i;
}

} // namespace
