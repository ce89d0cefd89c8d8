#pragma once

// A level's grade, best first; saved as its integer in "MapInfo".
enum class ScoreGrade : int { S = 0, A = 1, B = 2, C = 3, D = 4 };
