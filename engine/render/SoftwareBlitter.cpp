#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SpriteBitmap.h"

namespace eng {
namespace {
constexpr double kFixed = 4294967296.0; // 32.32 fixed point while stepping along a row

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

// Narrows [first, last) to the pixels whose centre x + 0.5 gives lo <= k·x + c < hi.
void Narrow(double k, double c, double lo, double hi, int& first, int& last) {
    if (k == 0) {
        if (c < lo || c >= hi) last = first;
        return;
    }
    int a, b;
    if (k > 0) {
        a = static_cast<int>(std::ceil((lo - c) / k - 0.5));
        b = static_cast<int>(std::ceil((hi - c) / k - 0.5));
    } else {
        a = static_cast<int>(std::floor((hi - c) / k - 0.5)) + 1;
        b = static_cast<int>(std::floor((lo - c) / k - 0.5)) + 1;
    }
    first = std::max(first, a);
    last = std::min(last, b);
}

inline int Clamp(int64_t v, int lo, int hi) {
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

template <bool Straight, bool Tinted>
void SampleRow(const SoftwareBlitter::Command& c, const Tint& tint, uint32_t* out, int first, int last,
               double y, int row) {
    const SpriteBitmap& bm = *c.bitmap;
    const double x0 = first + 0.5;
    int64_t u = std::llround((c.ux * x0 + c.uy * y + c.u0) * kFixed);
    const int64_t du = std::llround(c.ux * kFixed);
    int64_t v = 0, dv = 0;
    if constexpr (!Straight) {
        v = std::llround((c.vx * x0 + c.vy * y + c.v0) * kFixed);
        dv = std::llround(c.vx * kFixed);
    }
    const int uLo = c.src.x, uHi = c.src.x + c.src.w - 1;
    const int vLo = c.src.y, vHi = c.src.y + c.src.h - 1;
    const uint32_t* rowPixels = Straight ? bm.Row(row) : nullptr;
    for (int x = first; x < last; ++x, u += du) {
        const int su = Clamp(u >> 32, uLo, uHi);
        uint32_t s;
        if constexpr (Straight) {
            s = rowPixels[su];
        } else {
            s = bm.Row(Clamp(v >> 32, vLo, vHi))[su];
            v += dv;
        }
        if constexpr (Tinted) s = tint.Apply(s);
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        out[x] = a == 255 ? s : Over(s, out[x]);
    }
}

void BlendSpan(const uint32_t* src, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = Over(src[i], out[i]);
}
} // namespace

bool SoftwareBlitter::MakeSprite(Command& out, const SpriteBitmap& bitmap, const SDL_Rect& src,
                                 const SDL_FRect& dst, uint32_t tint, bool flipX, bool flipY, double angle,
                                 const SDL_FPoint* centre, const SDL_Rect& clip) {
    if ((tint >> 24) == 0 || !(dst.w > 0) || !(dst.h > 0) || src.w <= 0 || src.h <= 0) return false;
    SDL_Rect region;
    const SDL_Rect& visible = bitmap.bounds();
    if (!SDL_IntersectRect(&src, &visible, &region)) return false;
    out = Command{};
    out.bitmap = &bitmap;
    out.src = region;
    out.tint = tint;
    SDL_Rect box;
    if (angle == 0) {
        // Whole pixels, as the software renderer places an unturned copy.
        const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                         static_cast<int>(dst.h)};
        if (d.w <= 0 || d.h <= 0) return false;
        const double kx = static_cast<double>(src.w) / d.w, ky = static_cast<double>(src.h) / d.h;
        out.straight = true;
        if (flipX)
            out.ux = -kx, out.u0 = src.x + src.w + d.x * kx;
        else
            out.ux = kx, out.u0 = src.x - d.x * kx;
        if (flipY)
            out.vy = -ky, out.v0 = src.y + src.h + d.y * ky;
        else
            out.vy = ky, out.v0 = src.y - d.y * ky;
        box = d;
    } else {
        const double rad = angle * (3.14159265358979323846 / 180.0);
        const double cs = std::cos(rad), sn = std::sin(rad);
        const double cx = centre ? centre->x : dst.w / 2.0, cy = centre ? centre->y : dst.h / 2.0;
        const double px = dst.x + cx, py = dst.y + cy;
        // Local box coordinates: l = R(-angle)·(p - pivot) + centre.
        const double lxx = cs, lxy = sn, lx0 = -cs * px - sn * py + cx;
        const double lyx = -sn, lyy = cs, ly0 = sn * px - cs * py + cy;
        const double kx = src.w / static_cast<double>(dst.w), ky = src.h / static_cast<double>(dst.h);
        const double fx = flipX ? -kx : kx, fy = flipY ? -ky : ky;
        const double bx = flipX ? src.x + src.w : src.x, by = flipY ? src.y + src.h : src.y;
        out.ux = fx * lxx, out.uy = fx * lxy, out.u0 = fx * lx0 + bx;
        out.vx = fy * lyx, out.vy = fy * lyy, out.v0 = fy * ly0 + by;
        double minX = px, maxX = px, minY = py, maxY = py;
        for (double x : {static_cast<double>(dst.x), static_cast<double>(dst.x + dst.w)})
            for (double y : {static_cast<double>(dst.y), static_cast<double>(dst.y + dst.h)}) {
                const double rx = px + cs * (x - px) - sn * (y - py), ry = py + sn * (x - px) + cs * (y - py);
                minX = std::min(minX, rx), maxX = std::max(maxX, rx);
                minY = std::min(minY, ry), maxY = std::max(maxY, ry);
            }
        const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
        box = {x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0};
    }
    return SDL_IntersectRect(&box, &clip, &out.box) == SDL_TRUE;
}

bool SoftwareBlitter::MakeFill(Command& out, const SDL_FRect& dst, uint32_t colour, const SDL_Rect& clip) {
    if ((colour >> 24) == 0) return false;
    const SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                     static_cast<int>(dst.h)};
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
            uint32_t* out = target.pixels + static_cast<size_t>(y) * target.pitch + c.box.x;
            if ((s >> 24) == 255)
                std::fill(out, out + c.box.w, s);
            else
                for (int x = 0; x < c.box.w; ++x)
                    out[x] = Over(s, out[x]);
        }
        return;
    }
    const SpriteBitmap& bm = *c.bitmap;
    const double uLo = c.src.x, uHi = c.src.x + c.src.w, vLo = c.src.y, vHi = c.src.y + c.src.h;
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        int first = c.box.x, last = c.box.x + c.box.w;
        const double cu = c.uy * cy + c.u0, cv = c.vy * cy + c.v0;
        Narrow(c.ux, cu, uLo, uHi, first, last);
        Narrow(c.vx, cv, vLo, vHi, first, last);
        if (first >= last) continue;
        uint32_t* out = target.pixels + static_cast<size_t>(y) * target.pitch;
        if (!c.straight) {
            if (tint.white)
                SampleRow<false, false>(c, tint, out, first, last, cy, 0);
            else
                SampleRow<false, true>(c, tint, out, first, last, cy, 0);
            continue;
        }
        const int row = Clamp(static_cast<int64_t>(std::floor(cv)), c.src.y, c.src.y + c.src.h - 1);
        const SpriteBitmap::Run* runs = bm.RunsBegin(row);
        const SpriteBitmap::Run* runsEnd = bm.RunsEnd(row);
        if (runs == runsEnd) continue; // a see-through row
        // Only the visible part of the row.
        Narrow(c.ux, cu, std::max<double>(uLo, runs->begin), std::min<double>(uHi, (runsEnd - 1)->end), first,
               last);
        if (first >= last) continue;
        const double offset = cu + 0.5;
        if (c.ux == 1 && tint.white && offset == std::floor(offset)) {
            // Unscaled: picture column = target column + shift; opaque runs are copied.
            const int shift = static_cast<int>(offset);
            const uint32_t* src = bm.Row(row);
            for (; runs != runsEnd; ++runs) {
                const int a = std::max(first, runs->begin - shift), b = std::min(last, runs->end - shift);
                if (a >= b) continue;
                if (runs->opaque)
                    std::memcpy(out + a, src + a + shift, static_cast<size_t>(b - a) * sizeof(uint32_t));
                else
                    BlendSpan(src + a + shift, out + a, b - a);
            }
            continue;
        }
        if (tint.white)
            SampleRow<true, false>(c, tint, out, first, last, cy, row);
        else
            SampleRow<true, true>(c, tint, out, first, last, cy, row);
    }
}

} // namespace eng
