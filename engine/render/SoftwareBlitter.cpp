#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SpriteBitmap.h"

namespace eng {
namespace {
constexpr double kFixed = 4294967296.0; // 32.32 fixed point while stepping along a turned row

// x·y / 255, rounded.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Premultiplied source over destination.
inline uint32_t Over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    uint32_t rb = (d & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((d >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return s + (rb | ag);
}

inline void Put(uint32_t s, uint32_t& d) {
    const uint32_t a = s >> 24;
    if (a == 255)
        d = s;
    else if (a != 0)
        d = Over(s, d);
}

// The tint as premultiplied factors per channel.
struct Tint {
    uint32_t a, r, g, b;
    bool white;
    explicit Tint(uint32_t argb) {
        a = argb >> 24;
        r = Mul255(argb >> 16 & 0xff, a);
        g = Mul255(argb >> 8 & 0xff, a);
        b = Mul255(argb & 0xff, a);
        white = argb == 0xffffffffu;
    }
    inline uint32_t Apply(uint32_t p) const {
        return Mul255(p >> 24, a) << 24 | Mul255(p >> 16 & 0xff, r) << 16 | Mul255(p >> 8 & 0xff, g) << 8 |
               Mul255(p & 0xff, b);
    }
};

// Inline floor and rounding: the library calls show in the profile.
inline int64_t Floor(double v) {
    const auto i = static_cast<int64_t>(v);
    return i - (static_cast<double>(i) > v ? 1 : 0);
}
inline int64_t Ceil(double v) {
    return -Floor(-v);
}
inline int64_t Fixed(double v) {
    return Floor(v * kFixed + 0.5);
}

// Towards zero, as SDL places a rectangle; far-off values are held where they cannot overflow.
inline int Whole(double v) {
    return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

inline int Clamp(int64_t v, int lo, int hi) {
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

// The picture pixel of stretched pixel k (already mirrored).
inline int SourceOf(int base, int64_t step, int64_t k) {
    return base + static_cast<int>((step / 2 + k * step) >> 16);
}

// The first stretched pixel (unmirrored) whose picture pixel is at least v. Estimated in
// floating point (a 64-bit division per run shows in the profile), then made exact.
inline int FirstAtLeast(int base, int64_t step, int n, int v) {
    if (step == 65536) return std::clamp(v - base, 0, n);
    const double want = (static_cast<double>(v - base) * 65536 - static_cast<double>(step / 2)) / step;
    int k = static_cast<int>(std::clamp<int64_t>(Ceil(std::clamp(want, -1.0, n + 1.0)), 0, n));
    while (k > 0 && SourceOf(base, step, k - 1) >= v)
        --k;
    while (k < n && SourceOf(base, step, k) < v)
        ++k;
    return k;
}

// The stretched pixels [a, b) of n that show picture pixels [lo, hi), mirrored or not.
void StretchedRange(int base, int64_t step, int n, bool flip, int lo, int hi, int& a, int& b) {
    const int a0 = FirstAtLeast(base, step, n, lo), b0 = FirstAtLeast(base, step, n, hi);
    a = flip ? n - b0 : a0;
    b = flip ? n - a0 : b0;
}

// Narrows [first, last) to the pixels whose centre x + 0.5 gives lo <= k·x + c < hi;
// `inverse` is 1 / k.
void Narrow(double k, double inverse, double c, double lo, double hi, int& first, int& last) {
    if (k == 0) {
        if (c < lo || c >= hi) last = first;
        return;
    }
    // Far outside the target the bounds would overflow; they only ever narrow.
    auto bound = [](double v) { return std::clamp(v, -1e9, 1e9); };
    int64_t a, b;
    if (k > 0) {
        a = Ceil(bound((lo - c) * inverse - 0.5));
        b = Ceil(bound((hi - c) * inverse - 0.5));
    } else {
        a = Floor(bound((hi - c) * inverse - 0.5)) + 1;
        b = Floor(bound((lo - c) * inverse - 0.5)) + 1;
    }
    first = static_cast<int>(std::max<int64_t>(first, a));
    last = static_cast<int>(std::min<int64_t>(last, b));
}

// A turned row: both stretched coordinates step along it. Clamping each sample is only
// needed where rounding puts an end of the row a hair outside the picture.
template <bool Tinted, bool Clamped, bool Stretched>
void TurnedPixels(const SoftwareBlitter::Command& c, const Tint& tint, uint32_t* out, int first, int last,
                  int64_t k, int64_t j, int64_t dk, int64_t dj) {
    const SpriteBitmap& bm = *c.bitmap;
    const int kLo = c.visible.x, kHi = c.visible.x + c.visible.w - 1;
    const int jLo = c.visible.y, jHi = c.visible.y + c.visible.h - 1;
    const int kBase = c.flipX ? c.w - 1 : 0, kSign = c.flipX ? -1 : 1;
    const int jBase = c.flipY ? c.h - 1 : 0, jSign = c.flipY ? -1 : 1;
    const uint32_t* pixels = bm.Row(0);
    const int pitch = bm.width();
    uint32_t lastP = 0, lastS = 0;
    for (int x = first; x < last; ++x, k += dk, j += dj) {
        const int sk = kBase + kSign * (Clamped ? Clamp(k >> 32, kLo, kHi) : static_cast<int>(k >> 32));
        const int sj = jBase + jSign * (Clamped ? Clamp(j >> 32, jLo, jHi) : static_cast<int>(j >> 32));
        const int col = Stretched ? SourceOf(c.src.x, c.stepX, sk) : c.src.x + sk;
        const int row = Stretched ? SourceOf(c.src.y, c.stepY, sj) : c.src.y + sj;
        uint32_t s = pixels[row * pitch + col];
        if (s == 0) continue;
        if constexpr (Tinted) {
            if (s != lastP) lastP = s, lastS = tint.Apply(s);
            s = lastS;
        }
        Put(s, out[x]);
    }
}

template <bool Tinted, bool Stretched>
void TurnedRow(const SoftwareBlitter::Command& c, const Tint& tint, uint32_t* out, int first, int last,
               double y) {
    const double x0 = first + 0.5;
    const int64_t k = Fixed(c.kx * x0 + c.ky * y + c.k0);
    const int64_t j = Fixed(c.jx * x0 + c.jy * y + c.j0);
    const int64_t dk = Fixed(c.kx), dj = Fixed(c.jx);
    const int64_t n = last - first - 1;
    auto inside = [](int64_t f, int lo, int size) {
        const int64_t i = f >> 32;
        return i >= lo && i < lo + size;
    };
    const SDL_Rect& v = c.visible;
    if (inside(k, v.x, v.w) && inside(k + n * dk, v.x, v.w) && inside(j, v.y, v.h) &&
        inside(j + n * dj, v.y, v.h))
        TurnedPixels<Tinted, false, Stretched>(c, tint, out, first, last, k, j, dk, dj);
    else
        TurnedPixels<Tinted, true, Stretched>(c, tint, out, first, last, k, j, dk, dj);
}

// Part of an unturned row inside one run of its picture row: `u` is the 16.16 position
// in the picture row of the first pixel, stepping by `du`.
template <bool Tinted>
void StraightPixels(const uint32_t* src, uint32_t* out, int first, int last, int64_t u, int64_t du,
                    bool opaque, const Tint& tint) {
    if (!Tinted && opaque) {
        for (int x = first; x < last; ++x, u += du)
            out[x] = src[u >> 16];
        return;
    }
    uint32_t lastP = 0, lastS = 0;
    for (int x = first; x < last; ++x, u += du) {
        uint32_t s = src[u >> 16];
        if constexpr (Tinted) {
            if (s != lastP) lastP = s, lastS = tint.Apply(s);
            s = lastS;
        }
        Put(s, out[x]);
    }
}

// Short runs (glyphs, part edges) are copied inline: a call costs more than the pixels.
inline void Copy(const uint32_t* src, uint32_t* out, int n) {
    if (n >= 32)
        std::memcpy(out, src, static_cast<size_t>(n) * sizeof(uint32_t));
    else
        for (int i = 0; i < n; ++i)
            out[i] = src[i];
}

// One colour over a span; no branch in the loop, so the compiler can vectorise it.
void OverSpan(uint32_t s, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = Over(s, out[i]);
}

void BlendSpan(const uint32_t* src, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i)
        Put(src[i], out[i]);
}

// Columns [lo, hi) of row y drawn in [left, right) only.
void StraightRow(const SoftwareBlitter::Command& c, const Tint& tint, uint32_t* out, int y, int left,
                 int right) {
    const SpriteBitmap& bm = *c.bitmap;
    const int jj = y - c.y;
    const int row = SourceOf(c.src.y, c.stepY, c.flipY ? c.h - 1 - jj : jj);
    const uint32_t* src = bm.Row(row);
    const bool copy = c.stepX == 65536 && !c.flipX && tint.white;
    // Only the runs of visible pixels: see-through stretches are never visited.
    for (const SpriteBitmap::Run* run = bm.RunsBegin(row); run != bm.RunsEnd(row); ++run) {
        const int lo = std::max(run->begin, c.src.x), hi = std::min(run->end, c.src.x + c.src.w);
        if (lo >= hi) continue;
        int a, b;
        StretchedRange(c.src.x, c.stepX, c.w, c.flipX, lo, hi, a, b);
        const int first = std::max(left, c.x + a), last = std::min(right, c.x + b);
        if (first >= last) continue;
        if (copy) {
            const int shift = c.src.x - c.x;
            if (run->opaque)
                Copy(src + first + shift, out + first, last - first);
            else
                BlendSpan(src + first + shift, out + first, last - first);
            continue;
        }
        if (run->uniform) {
            // One colour: tinted once, then filled or blended without reading the picture.
            const uint32_t p = tint.white ? src[lo] : tint.Apply(src[lo]);
            if ((p >> 24) == 255)
                std::fill(out + first, out + last, p);
            else if ((p >> 24) != 0)
                OverSpan(p, out + first, last - first);
            continue;
        }
        const int k = first - c.x;
        const int64_t u = c.stepX / 2 + (c.flipX ? c.w - 1 - k : k) * c.stepX + int64_t{c.src.x} * 65536;
        const int64_t du = c.flipX ? -c.stepX : c.stepX;
        if (tint.white)
            StraightPixels<false>(src, out, first, last, u, du, run->opaque, tint);
        else
            StraightPixels<true>(src, out, first, last, u, du, run->opaque, tint);
    }
}
// The pixels of [lo, hi) whose centres x + 0.5 give k·x + c >= 0: all of one end.
void HalfLine(double k, double c, int lo, int hi, int& first, int& last) {
    first = lo, last = hi;
    if (k == 0) {
        if (c < 0) last = first;
        return;
    }
    const double edge = std::clamp(-c / k - 0.5, -1e9, 1e9);
    if (k > 0)
        first = static_cast<int>(std::clamp<int64_t>(Ceil(edge), lo, hi));
    else
        last = static_cast<int>(std::clamp<int64_t>(Floor(edge) + 1, lo, hi));
}

// Calls span(first, last) for each run of row y in [lo, hi) inside the command's wedge
// (at most two), or once for the whole row without one.
template <class Span> void WedgeSpans(const SoftwareBlitter::Wedge& w, int y, int lo, int hi, Span span) {
    if (!w.on) {
        if (lo < hi) span(lo, hi);
        return;
    }
    const double s = w.clockwise ? 1 : -1, dy = y + 0.5 - w.y;
    // Past the first ray in the turning direction, and not yet past the last one.
    int a0, a1, b0, b1;
    HalfLine(-s * w.fromY, s * (w.fromX * dy + w.fromY * w.x), lo, hi, a0, a1);
    HalfLine(s * w.toY, -s * (w.toY * w.x + w.toX * dy), lo, hi, b0, b1);
    if (!w.wide) {
        const int first = std::max(a0, b0), last = std::min(a1, b1);
        if (first < last) span(first, last);
        return;
    }
    // Over half a turn the wedge is either side's pixels.
    if (a0 >= a1) std::swap(a0, b0), std::swap(a1, b1);
    if (b0 >= b1 || b0 > a1 || a0 > b1) {
        if (a0 < a1) span(a0, a1);
        if (b0 < b1) span(b0, b1);
        return;
    }
    span(std::min(a0, b0), std::max(a1, b1));
}
} // namespace

bool SoftwareBlitter::MakeSprite(Command& out, const SpriteBitmap& bitmap, const SDL_Rect& src,
                                 const SDL_FRect& dst, uint32_t tint, bool flipX, bool flipY, double angle,
                                 const SDL_FPoint* centre, const SDL_Rect& clip) {
    if ((tint >> 24) == 0 || !(dst.w > 0) || !(dst.h > 0)) return false;
    // Whole pixels, as the software renderer places a copy.
    const SDL_Rect d{Whole(dst.x), Whole(dst.y), Whole(dst.w), Whole(dst.h)};
    const SDL_Rect all{0, 0, bitmap.width(), bitmap.height()};
    SDL_Rect part, shown;
    if (d.w <= 0 || d.h <= 0 || !SDL_IntersectRect(&src, &all, &part)) return false;
    if (!SDL_IntersectRect(&part, &bitmap.bounds(), &shown)) return false;
    out = Command{};
    out.bitmap = &bitmap;
    out.src = part;
    out.tint = tint;
    out.w = d.w;
    out.h = d.h;
    out.stepX = (int64_t{part.w} << 16) / d.w;
    out.stepY = (int64_t{part.h} << 16) / d.h;
    out.flipX = flipX;
    out.flipY = flipY;
    int ka, kb, ja, jb;
    StretchedRange(part.x, out.stepX, d.w, flipX, shown.x, shown.x + shown.w, ka, kb);
    StretchedRange(part.y, out.stepY, d.h, flipY, shown.y, shown.y + shown.h, ja, jb);
    if (ka >= kb || ja >= jb) return false;
    out.visible = {ka, ja, kb - ka, jb - ja};
    SDL_Rect box;
    if (angle == 0) {
        out.x = d.x;
        out.y = d.y;
        box = {d.x + ka, d.y + ja, kb - ka, jb - ja};
    } else {
        out.straight = false;
        const double rad = angle * (3.14159265358979323846 / 180.0);
        const double cs = std::cos(rad), sn = std::sin(rad);
        const double cx = centre ? centre->x : dst.w / 2.0, cy = centre ? centre->y : dst.h / 2.0;
        const double px = d.x + cx, py = d.y + cy;
        // Stretched coordinates: R(-angle)·(p - pivot) + centre, sampled from pixel corners.
        out.kx = cs, out.ky = sn, out.k0 = -cs * px - sn * py + cx - 0.5;
        out.jx = -sn, out.jy = cs, out.j0 = sn * px - cs * py + cy - 0.5;
        double minX = px, maxX = px, minY = py, maxY = py;
        for (double x : {static_cast<double>(d.x), static_cast<double>(d.x + d.w)})
            for (double y : {static_cast<double>(d.y), static_cast<double>(d.y + d.h)}) {
                const double rx = px + cs * (x - px) - sn * (y - py), ry = py + sn * (x - px) + cs * (y - py);
                minX = std::min(minX, rx), maxX = std::max(maxX, rx);
                minY = std::min(minY, ry), maxY = std::max(maxY, ry);
            }
        const int x0 = Whole(std::floor(minX)), y0 = Whole(std::floor(minY));
        box = {x0, y0, Whole(std::ceil(maxX)) - x0 + 1, Whole(std::ceil(maxY)) - y0 + 1};
    }
    return SDL_IntersectRect(&box, &clip, &out.box) == SDL_TRUE;
}

bool SoftwareBlitter::MakeFill(Command& out, const SDL_FRect& dst, uint32_t colour, const SDL_Rect& clip) {
    if ((colour >> 24) == 0) return false;
    const SDL_Rect d{Whole(dst.x), Whole(dst.y), Whole(dst.w), Whole(dst.h)};
    out = Command{};
    out.tint = colour;
    return d.w > 0 && d.h > 0 && SDL_IntersectRect(&d, &clip, &out.box) == SDL_TRUE;
}

int64_t SoftwareBlitter::Area(const Command& c) {
    return static_cast<int64_t>(c.box.w) * c.box.h;
}

void SoftwareBlitter::Run(const BlitTarget& target, const Command& c, int top, int bottom) {
    const int y0 = std::max(top, c.box.y), y1 = std::min(bottom, c.box.y + c.box.h);
    if (y0 >= y1) return;
    const Tint tint(c.tint);
    if (!c.bitmap) {
        const uint32_t s = tint.Apply(0xffffffffu);
        for (int y = y0; y < y1; ++y) {
            uint32_t* out = target.pixels + static_cast<size_t>(y) * target.pitch;
            WedgeSpans(c.wedge, y, c.box.x, c.box.x + c.box.w, [&](int first, int last) {
                if ((s >> 24) == 255)
                    std::fill(out + first, out + last, s);
                else
                    OverSpan(s, out + first, last - first);
            });
        }
        return;
    }
    if (c.straight) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* out = target.pixels + static_cast<size_t>(y) * target.pitch;
            WedgeSpans(c.wedge, y, c.box.x, c.box.x + c.box.w,
                       [&](int first, int last) { StraightRow(c, tint, out, y, first, last); });
        }
        return;
    }
    const bool stretched = c.stepX != 65536 || c.stepY != 65536;
    const double ikx = c.kx != 0 ? 1 / c.kx : 0, ijx = c.jx != 0 ? 1 / c.jx : 0;
    const SDL_Rect& v = c.visible;
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        int first = c.box.x, last = c.box.x + c.box.w;
        const double ck = c.ky * cy + c.k0, cj = c.jy * cy + c.j0;
        Narrow(c.kx, ikx, ck, v.x, v.x + v.w, first, last);
        Narrow(c.jx, ijx, cj, v.y, v.y + v.h, first, last);
        if (first >= last) continue;
        uint32_t* out = target.pixels + static_cast<size_t>(y) * target.pitch;
        WedgeSpans(c.wedge, y, first, last, [&](int a, int b) {
            if (tint.white)
                stretched ? TurnedRow<false, true>(c, tint, out, a, b, cy)
                          : TurnedRow<false, false>(c, tint, out, a, b, cy);
            else
                stretched ? TurnedRow<true, true>(c, tint, out, a, b, cy)
                          : TurnedRow<true, false>(c, tint, out, a, b, cy);
        });
    }
}

} // namespace eng
