/*
 * Gives the object tags as constants, so that a mistyped tag fails to compile instead of silently
 * matching nothing.
 */
#pragma once

// Object tags; each holds its own name.
class Tags {
public:
    static constexpr const char* Hero = "Hero";
    static constexpr const char* HeroLeg = "HeroLeg";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* EnemyLeg = "EnemyLeg";
    static constexpr const char* Ground = "Ground";
    static constexpr const char* Boss = "Boss";
    static constexpr const char* BossLeg = "BossLeg";
    static constexpr const char* ShortCut = "ShortCut";
    // The only tag here that starts in lower case; the text must keep it to match.
    static constexpr const char* packItem = "packItem";
    static constexpr const char* Casks = "Casks";
    static constexpr const char* HeroEffect = "HeroEffect";
    static constexpr const char* HeroDamagePos = "HeroDamagePos";
    static constexpr const char* HeroPick = "HeroPick";
};
