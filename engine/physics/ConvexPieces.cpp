/*
 * Splits outlines by the sign of cross products, which tells a left turn from a right one. Split
 * first winds the outline counter-clockwise, so a positive corner is a convex one, then returns it
 * whole or cuts off one corner triangle at a time. No state is kept between calls.
 */
#include "engine/physics/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Twice the signed area of triangle o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping a and b
// gives -1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so it blocks the ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
} // namespace

float ConvexPieces::SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool ConvexPieces::IsConvex(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        // A nearly straight corner has no usable sign, so points along an edge do not spoil
        // convexity.
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

std::vector<std::vector<Vector2>> ConvexPieces::Split(std::vector<Vector2> poly, size_t maxVertices) {
    std::vector<std::vector<Vector2>> out;
    if (poly.size() < 3) return out;
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    if (poly.size() <= maxVertices && IsConvex(poly)) {
        out.push_back(std::move(poly));
        return out;
    }
    std::vector<Vector2> v = std::move(poly);
    size_t guard = v.size() * v.size();
    while (v.size() > 3 && guard-- > 0) {
        const size_t n = v.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue; // reflex corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j)
                if (j != i && j != (i + 1) % n && j != (i + n - 1) % n && InTriangle(v[j], a, b, c))
                    empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            // Dropping b leaves a and c adjacent; the indices have shifted, so the scan starts
            // over.
            v.erase(v.begin() + static_cast<ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-crossing outline: keep what was clipped
    }
    // The last three corners form the final triangle: a square clips one and leaves one.
    if (v.size() == 3) out.push_back(std::move(v));
    return out;
}

} // namespace eng
