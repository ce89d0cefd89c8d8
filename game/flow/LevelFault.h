#pragma once

#include <string>

// A level whose documents cannot be played ("EnemyList" with no enemies or a wrong root,
// a "MapInfo" without this level): it is neither started nor won. The error is logged
// and recorded, the player is sent back to the level select, and a notice there says why.
class LevelFault {
public:
    // Logs, records a "level_error" event and loads the level select.
    static void Raise(int level, const std::string& error);
    // Levels that could not be played in this run (the bot fails the run on any).
    static int Count() { return count_; }
    static const std::string& LastError() { return lastError_; }
    static void Reset();

private:
    static inline int count_ = 0;
    static inline std::string lastError_;
};
