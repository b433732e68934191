// gen-textures OUTDIR [NUMBER...]
// Writes the tiled background textures 101..150 (100x100) and their @2x
// versions. Every texture is a function on the unit torus, so tiles wrap
// seamlessly and the @2x image is the same function sampled twice as densely.

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

// A full turn in radians. sin(kTau * k * u) with integer k takes the same value at u = 0 and u =
// 1, which every periodic term relies on.
constexpr double kTau = 6.283185307179586;

// Colour in floating point, nominally 0 to 1 per channel. Intermediate values may leave that
// range; they are clamped only when render writes bytes.
struct C3 {
    double r = 0, g = 0, b = 0;
};
C3 operator+(C3 a, C3 b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
C3 operator-(C3 a, C3 b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
C3 operator*(C3 a, double s)
{
    return {a.r * s, a.g * s, a.b * s};
}
C3 operator*(C3 a, C3 b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

// Unpacks a 0xRRGGBB integer into channel fractions; a channel byte of 128 becomes 128/255 ≈
// 0.502.
C3 hex(uint32_t h)
{
    return {((h >> 16) & 255) / 255.0, ((h >> 8) & 255) / 255.0, (h & 255) / 255.0};
}

double clamp01(double x)
{
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
C3 mix(C3 a, C3 b, double t)
{
    return a + (b - a) * t;
}
// Cubic smoothstep: 0 at or below e0, 1 at or above e1, with zero slope at both ends.
double smooth(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Uses floor rather than truncation, so negatives map into [0,1): fract(-0.25) = 0.75.
double fract(double x)
{
    return x - std::floor(x);
}
// In C++, % keeps the sign of the dividend, so -1 % 5 is -1; adding n gives 4.
int wrapi(int a, int n)
{
    const int r = a % n;
    return r < 0 ? r + n : r;
}

// Colour ramp through evenly spaced stops, t in [0,1].
C3 ramp(const std::vector<C3> &stops, double t)
{
    // With 5 stops and t = 0.6, t becomes 2.4 and i = 2, blending stops[2] and stops[3] by 0.4. At
    // t = 1, i is capped at 3 so the blend weight 1 returns the last stop. Needs at least two
    // stops.
    t = clamp01(t) * (stops.size() - 1);
    const size_t i = std::min(size_t(t), stops.size() - 2);
    return mix(stops[i], stops[i + 1], t - i);
}

// Integer mixing hash of a lattice point and seed. Unsigned overflow wraps, as the language
// defines.
uint32_t hash3(uint32_t x, uint32_t y, uint32_t s)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ s * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}
double hashf(int x, int y, uint32_t s)
{
    // Dividing by 2^32 maps the 32-bit hash into [0,1).
    return hash3(uint32_t(x), uint32_t(y), s) / 4294967296.0;
}

struct Grad {
    double x, y;
};
// Sixteen unit vectors at half-step angles, built once on the first call. Function-local static
// initialisation is thread-safe in C++11, which matters because the render threads call this
// concurrently.
const std::vector<Grad> &gradients()
{
    static const std::vector<Grad> g = [] {
        std::vector<Grad> v;
        for (int i = 0; i < 16; ++i)
            v.push_back({std::cos(kTau * (i + 0.5) / 16), std::sin(kTau * (i + 0.5) / 16)});
        return v;
    }();
    return g;
}

// Gradient noise whose lattice wraps every px by py cells; roughly [-1,1].
double gnoise(double x, double y, int px, int py, uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = x - fx, ty = y - fy;
    const auto &gr = gradients();
    auto dotg = [&](int cx, int cy, double dx, double dy) {
        // Corners are wrapped modulo px and py before hashing, so corner px gets the same gradient
        // as corner 0 and the noise repeats every px by py cells. The mask picks one of the 16
        // gradients.
        const Grad &g = gr[hash3(wrapi(cx, px), wrapi(cy, py), seed) & 15];
        return g.x * dx + g.y * dy;
    };
    const double n00 = dotg(ix, iy, tx, ty);
    const double n10 = dotg(ix + 1, iy, tx - 1, ty);
    const double n01 = dotg(ix, iy + 1, tx, ty - 1);
    const double n11 = dotg(ix + 1, iy + 1, tx - 1, ty - 1);
    // The quintic fade 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at cell ends.
    // This keeps the finite-difference shading free of creases along lattice lines.
    const double sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    const double sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    return 1.4 * lerp(lerp(n00, n10, sx), lerp(n01, n11, sx), sy);
}

// Noise on the unit tile with px by py cells (both integers keep it periodic).
double tnoise(double u, double v, int px, int py, uint32_t seed)
{
    // Scaling by px and py makes one tile span exactly the wrapping period. A non-integer count
    // would leave a seam at the tile edge.
    return gnoise(u * px, v * py, px, py, seed);
}

// Each octave doubles the cell counts, which stay integers and so keep wrapping, and multiplies
// the weight by gain. With 3 octaves and gain 0.5 the weights are 1, 0.5 and 0.25, and the sum is
// divided by 1.75. The per-octave seed offset keeps octaves uncorrelated.
double fbm(double u, double v, int px, int py, int octaves, uint32_t seed, double gain = 0.5)
{
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * tnoise(u, v, px, py, seed + 977u * i);
        norm += amp;
        amp *= gain;
        px *= 2;
        py *= 2;
    }
    return sum / norm;
}

// Sum of |noise|: sharp creases where the noise crosses zero.
double turb(double u, double v, int px, int py, int octaves, uint32_t seed, double gain = 0.5)
{
    // Same weighting as fbm, but of absolute values, so the result is never negative.
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * std::abs(tnoise(u, v, px, py, seed + 977u * i));
        norm += amp;
        amp *= gain;
        px *= 2;
        py *= 2;
    }
    return sum / norm;
}

// Result of voronoi. Offsets and distances are divided by n into tile units, while cx and cy stay
// as cell indices.
struct Cell {
    double f1;     // distance to nearest feature point, tile units
    double edge;   // distance to the nearest cell border, tile units
    int cx, cy;    // wrapped cell index of the nearest point
    double dx, dy; // offset from the nearest point, tile units
};

// Voronoi on an n by n grid that wraps around the tile.
Cell voronoi(double u, double v, int n, uint32_t seed, double jitter = 0.85)
{
    const double x = u * n, y = v * n;
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    // Gives the feature point of neighbour (gx, gy) relative to the current cell's origin. The
    // hash uses the wrapped index so points repeat across the tile, while the offset stays
    // unwrapped so distances stay local. With jitter 0.85, a point lies within ±0.425 of its cell
    // centre.
    auto point = [&](int gx, int gy, double &ox, double &oy) {
        const int wx = wrapi(ix + gx, n), wy = wrapi(iy + gy, n);
        ox = gx + 0.5 + jitter * (hashf(wx, wy, seed) - 0.5);
        oy = gy + 0.5 + jitter * (hashf(wx, wy, seed + 1) - 0.5);
    };
    double best = 1e9, mrx = 0, mry = 0;
    int mgx = 0, mgy = 0;
    // For jitter up to 1, every point stays inside its own cell; the nearest point search over the
    // 3 by 3 neighbourhood relies on that.
    for (int gy = -1; gy <= 1; ++gy)
        for (int gx = -1; gx <= 1; ++gx) {
            double ox, oy;
            point(gx, gy, ox, oy);
            const double rx = ox - fx, ry = oy - fy, d = rx * rx + ry * ry;
            if (d < best) {
                best = d;
                mrx = rx;
                mry = ry;
                mgx = gx;
                mgy = gy;
            }
        }
    // The second pass, over a 5 by 5 block around the winning cell, measures the distance from the
    // sample to each bisector between the nearest point and a neighbour. The border distance is
    // the smallest of these. Coincident points are skipped to avoid dividing by zero.
    double edge = 1e9;
    for (int gy = mgy - 2; gy <= mgy + 2; ++gy)
        for (int gx = mgx - 2; gx <= mgx + 2; ++gx) {
            if (gx == mgx && gy == mgy)
                continue;
            double ox, oy;
            point(gx, gy, ox, oy);
            const double rx = ox - fx, ry = oy - fy;
            const double ex = rx - mrx, ey = ry - mry, el = std::sqrt(ex * ex + ey * ey);
            if (el < 1e-9)
                continue;
            // The numerator is the midpoint of the two offsets projected on their difference, and
            // dividing by the difference's length gives the distance to the perpendicular
            // bisector.
            edge = std::min(edge, (0.5 * (mrx + rx) * ex + 0.5 * (mry + ry) * ey) / el);
        }
    // Negating the offset makes dx and dy point from the feature point to the sample, which the
    // hammered gold uses as a bowl slope.
    return {std::sqrt(best) / n, edge / n, wrapi(ix + mgx, n), wrapi(iy + mgy, n), -mrx / n, -mry / n};
}

using Height = std::function<double(double, double)>;

// Lambert shading of a height field (tile units), 1.0 on flat ground.
double shade(const Height &h, double u, double v, double strength, double lx = -0.55, double ly = -0.75)
{
    // Central differences with a step of 1/640 tile, about a third of a pixel even at the
    // 200-pixel size.
    const double e = 1.0 / 640;
    const double dx = (h(u + e, v) - h(u - e, v)) / (2 * e);
    const double dy = (h(u, v + e) - h(u, v - e)) / (2 * e);
    // The surface normal is (nx, ny, 1) and the light (lx, ly, 1). Neither is unit length, so flat
    // ground gives exactly 1 and slopes facing the light exceed 1, which the glare terms test for.
    const double nx = -dx * strength, ny = -dy * strength;
    const double nl = std::sqrt(nx * nx + ny * ny + 1);
    return (nx * lx + ny * ly + 1) / nl;
}

using Texture = std::function<C3(double, double)>;

// ---------------------------------------------------------------- water

struct Wave {
    // Integer wave numbers keep each sine periodic on the tile.
    int kx, ky;
    double amp, phase;
};

Texture water(uint32_t seed, C3 deep, C3 shallow, C3 glint, double rings, double caustic)
{
    std::vector<Wave> waves;
    // Six base directions. A per-seed rotation s in 0..2 shifts which direction each wave takes,
    // and the x sign alternates: i = 1 with s = 2 picks {1,4} and keeps kx = +1.
    const int ks[][2] = {{2, 3}, {-3, 2}, {4, -1}, {1, 4}, {-3, -3}, {5, 2}};
    for (int i = 0; i < 6; ++i) {
        const int s = int(hash3(i, 0, seed) % 3);
        const int kx = ks[(i + s) % 6][0] * ((i & 1) ? 1 : -1), ky = ks[(i + s) % 6][1];
        // Amplitudes fall as 1/(1 + 0.35i): 1, 0.741, 0.588 and so on. The phases are random per
        // seed.
        waves.push_back({kx, ky, 1.0 / (1 + 0.35 * i), kTau * hashf(i, 1, seed)});
    }
    struct Drop {
        double x, y;
    };
    std::vector<Drop> drops;
    for (int i = 0; i < 3; ++i)
        drops.push_back({hashf(i, 7, seed), hashf(i, 8, seed)});

    auto height = [=](double u, double v) {
        // The warp comes from periodic fbm, so bending the wave coordinates does not break the
        // tile wrap.
        const double wu = 0.05 * fbm(u, v, 3, 3, 3, seed + 11);
        const double wv = 0.05 * fbm(u, v, 3, 3, 3, seed + 12);
        double h = 0;
        for (const Wave &w : waves)
            h += w.amp * std::sin(kTau * (w.kx * (u + wu) + w.ky * (v + wv)) + w.phase);
        h *= 0.35;
        // Damped rings summed over neighbouring images so they cross the seam.
        for (const Drop &d : drops)
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    // The Gaussian envelope exp(-r²/0.05) falls to 1/e at r ≈ 0.224 tile and
                    // carries 14 ripples per tile unit. A rings value of 0 removes the drops.
                    const double rx = u + wu - d.x - ox, ry = v + wv - d.y - oy;
                    const double r = std::sqrt(rx * rx + ry * ry);
                    h += rings * std::exp(-r * r / 0.05) * std::sin(kTau * 14 * r);
                }
        return h;
    };
    // The returned lambda keeps its own copy of height, which is also passed to shade.
    return [=](double u, double v) {
        const double h = height(u, v);
        const double l = shade(height, u, v, 0.02);
        const double broad = fbm(u, v, 2, 2, 3, seed + 3);
        // l - 1 is zero on flat water, so slopes facing the light push toward the shallow colour
        // and averted ones toward deep.
        C3 col = mix(deep, shallow, clamp01(0.45 + 1.3 * (l - 1) + 0.12 * h + 0.35 * broad));
        // Pool-floor light: bright web along warped cell borders.
        if (caustic > 0) {
            const double wu = u + 0.2 * fbm(u, v, 2, 2, 3, seed + 21);
            const double wv = v + 0.2 * fbm(u, v, 2, 2, 3, seed + 22);
            const Cell c = voronoi(wu, wv, 5, seed + 23);
            // web is 1 on a warped cell border and 0 once edge reaches 0.014 tile, about 1.4
            // pixels at 100 pixels.
            const double web = 1 - smooth(0.0, 0.014, c.edge);
            col = mix(col, glint, caustic * web * web * (0.6 + 0.6 * clamp01(0.5 + broad)));
        }
        // Glare starts only where l exceeds 1.02 and saturates at 1.22; squaring sharpens its
        // onset.
        const double glare = std::pow(clamp01((l - 1.02) / 0.2), 2);
        return mix(col, glint, 0.55 * glare);
    };
}

// ---------------------------------------------------------------- swirls

// Stripes twisted by a few vortices; each vortex is summed over its
// neighbouring images so the twist field wraps with the tile.
Texture swirl(uint32_t seed, C3 c0, C3 c1, C3 c2, C3 c3, int vortices, int kx, int ky)
{
    // Centre, peak twist angle in radians, and squared radius of the Gaussian falloff.
    struct Vortex {
        double x, y, turn, radius2;
    };
    std::vector<Vortex> vs;
    for (int i = 0; i < vortices; ++i) {
        // Alternate vortices turn opposite ways. Radii span 0.13 to 0.22 tile and peak twists 3.5
        // to 6.5 radians.
        const double sign = (i & 1) ? -1 : 1;
        const double r = 0.13 + 0.09 * hashf(i, 3, seed);
        vs.push_back({hashf(i, 1, seed), hashf(i, 2, seed), sign * (3.5 + 3.0 * hashf(i, 4, seed)), r * r});
    }
    // The palette returns to c0 at both ends, so ramp gives the same colour at f = 0 and f = 1 and
    // the fract jump shows no edge.
    const std::vector<C3> pal = {c0, c1, c2, c3, c1, c0};
    return [=](double u, double v) {
        // Vortices are applied in sequence, so each later one twists coordinates the earlier ones
        // already moved. Each rotates the offset from every one of the nine shifted copies of its
        // centre by an angle that decays with distance; du and dv accumulate rotated minus
        // original offsets, which tend to zero far from all copies.
        for (const Vortex &w : vs) {
            double du = 0, dv = 0;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    const double rx = u - w.x - ox, ry = v - w.y - oy;
                    const double a = w.turn * std::exp(-(rx * rx + ry * ry) / w.radius2);
                    const double ca = std::cos(a), sa = std::sin(a);
                    du += ca * rx - sa * ry - rx;
                    dv += sa * rx + ca * ry - ry;
                }
            u += du;
            v += dv;
        }
        // Integer kx and ky make the stripe phase repeat over the tile, and the fbm term wobbles
        // the stripes.
        const double f = fract(kx * u + ky * v + 0.35 * fbm(u, v, 2, 2, 3, seed + 7));
        C3 col = ramp(pal, f);
        return col * (0.94 + 0.12 * fbm(u, v, 3, 3, 3, seed + 9));
    };
}

// ---------------------------------------------------------------- marble

Texture marble(uint32_t seed, C3 base, C3 cloud, C3 vein, int kx, int ky, double veinStrength)
{
    return [=](double u, double v) {
        // t mixes smooth fbm with creased turbulence as a phase distortion for the main veins.
        const double t = 0.6 * fbm(u, v, 2, 2, 4, seed) + 0.4 * turb(u, v, 4, 4, 3, seed + 1);
        // |sin| repeats every half turn, so a half frequency still wraps.
        const double s = 1 - std::abs(std::sin(kTau * (kx * u + ky * v) * 0.5 + 4.0 * t));
        // s is 1 at a vein centre. The cube gives a wide halo and the 16th power a sharp core: s =
        // 0.9 gives 0.45·0.729 + 0.55·0.185 ≈ 0.430.
        const double veinMain = 0.45 * std::pow(s, 3) + 0.55 * std::pow(s, 16);
        const double t2 = 0.5 * fbm(u + 0.3, v + 0.5, 3, 3, 3, seed + 9) + 0.5 * turb(u, v, 6, 6, 2, seed + 10);
        // The direction (ky, -kx) is perpendicular to the main veins, so thin veins cross them;
        // the 30th power keeps them hair-thin.
        const double s2 = 1 - std::abs(std::sin(kTau * (ky * u - kx * v) + 5.0 * t2));
        const double veinThin = std::pow(s2, 30);
        const double m = fbm(u, v, 3, 3, 5, seed + 5);
        C3 col = mix(base, cloud, clamp01(0.5 + 1.4 * m));
        // veinStrength scales the whole vein mask, and the clamp keeps the mix weight at most 1.
        col = mix(col, vein, clamp01(veinStrength * (veinMain + 0.4 * veinThin)));
        return col;
    };
}

// ---------------------------------------------------------------- wood

// Ring value in [0,1] for grain running along u: late wood near 1.
double grain(double u, double v, int rings, double warp, uint32_t seed, double phase = 0)
{
    // The warp noise has fewer cells along u than along v, so ring lines bend slowly along the
    // grain's length.
    const double w = warp * fbm(u, v, 1, 4, 4, seed) + 0.25 * warp * fbm(u, v, 2, 16, 2, seed + 1);
    // Integer rings and a periodic warp keep the rings tiling. For t = 0.6 the return below gives
    // 0.316·1·0.85 + 0.18 ≈ 0.449.
    const double t = fract(rings * (v + w) + phase);
    // Soft late-wood band, continuous across the ring boundary.
    return smooth(0.45, 0.85, t) * (1 - smooth(0.88, 1.0, t)) * 0.85 + 0.3 * t;
}

double fibres(double u, double v, uint32_t seed)
{
    // Noise squeezed to 40 and 120 cells across v, against 2 and 3 along u, draws thin streaks
    // along the grain.
    return 0.7 * fbm(u, v, 2, 40, 2, seed + 21) + 0.3 * tnoise(u, v, 3, 120, seed + 22);
}

Texture wood(uint32_t seed, C3 light, C3 dark, int rings, double warp, bool vertical)
{
    return [=](double u, double v) {
        // Swapping before any lookup turns the whole pattern, so the grain runs along v.
        if (vertical)
            std::swap(u, v);
        const double g = grain(u, v, rings, warp, seed);
        const double f = fibres(u, v, seed);
        const double tone = fbm(u, v, 2, 3, 3, seed + 5);
        C3 col = mix(light, dark, clamp01(0.6 * g + 0.25 * f + 0.25 * tone + 0.1));
        return col;
    };
}

// ---------------------------------------------------------------- parquet

enum class Floor { Basket, Herringbone, Staggered };

struct Plank {
    bool horizontal;
    uint32_t id;
    double edge; // distance to the plank border, tile units
};

// Grid of n by n squares, each of k parallel planks, alternating direction.
Plank basket(double u, double v, int n, int k)
{
    // Squares alternate direction in a checkerboard of their wrapped indices. The strip index is
    // capped at k - 1 so that across * k rounding up to k cannot make a missing strip.
    const double x = u * n, y = v * n;
    const int ix = wrapi(int(std::floor(x)), n), iy = wrapi(int(std::floor(y)), n);
    const double fx = x - std::floor(x), fy = y - std::floor(y);
    const bool horizontal = ((ix + iy) & 1) == 0;
    const double across = horizontal ? fy : fx;
    const double along = horizontal ? fx : fy;
    const int strip = std::min(k - 1, int(across * k));
    const double fa = across * k - strip;
    // Distances to the strip sides are in square units divided by k, and to the square ends in
    // square units; dividing by n gives tile units. For example n = 4, k = 3, fa = 0.1, along =
    // 0.5 gives 0.0333/4 ≈ 0.0083.
    const double edge = std::min({fa / k, (1 - fa) / k, along, 1 - along}) / n;
    // The id is distinct for every strip while k is at most 8.
    return {horizontal, uint32_t((iy * n + ix) * 8 + strip), edge};
}

// Herringbone of 1 by k planks on an n by n grid; n must be a multiple of 2k.
Plank herringbone(double u, double v, int n, int k)
{
    const double x = u * n, y = v * n;
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    const double fx = x - cx, fy = y - cy;
    // d = (cx - cy) mod 2k places the cell along its diagonal. Values below k are cells of a
    // horizontal plank, counted from its left end. Stepping down a row lowers d by 1, so for d ≥
    // k, up = 2k - 1 - d counts up to the vertical plank's top cell: with k = 2, d = 3 is a top
    // cell and d = 2 lies one row below it.
    const int d = wrapi(cx - cy, 2 * k);
    if (d < k) {
        // Horizontal plank starting d cells to the left.
        const double along = (d + fx) / k;
        // along * k is d + fx, the distance in cells from the plank's left end.
        const double edge = std::min({fy, 1 - fy, along * k, (1 - along) * k}) / n;
        // The id comes from the plank's left-end cell. Vertical ids are offset by 50000 to keep
        // them apart from horizontal ones.
        return {true, uint32_t(wrapi(cx - d, n) * 131 + wrapi(cy, n)), edge};
    }
    // Vertical plank whose top cell is `up` rows above.
    const int up = 2 * k - 1 - d;
    const double along = (up + fy) / k;
    const double edge = std::min({fx, 1 - fx, along * k, (1 - along) * k}) / n;
    return {false, uint32_t(wrapi(cx, n) * 131 + wrapi(cy - up, n) + 50000), edge};
}

// Rows of planks, two per row with a random stagger per row.
Plank staggered(double u, double v, int rows, int perRow, uint32_t seed)
{
    // Each row gets its own hashed shift, and fract wraps the shifted u. For example off = 0.3, u
    // = 0.9 and perRow = 2 give x = 0.4, plank 0.
    const double y = v * rows;
    const int row = wrapi(int(std::floor(y)), rows);
    const double fy = y - std::floor(y);
    const double off = hashf(row, 3, seed);
    const double x = fract(u + off) * perRow;
    const int col = std::min(perRow - 1, int(x));
    const double fx = x - col;
    const double edge = std::min(std::min(fy, 1 - fy) / rows, std::min(fx, 1 - fx) / perRow);
    return {true, uint32_t(row * 64 + col), edge};
}

// n and k mean different things per kind: squares and planks per square for Basket, grid size and
// plank length for Herringbone, rows and planks per row for Staggered.
Texture parquet(uint32_t seed, C3 light, C3 dark, C3 gap, Floor kind, int n, int k)
{
    return [=](double u, double v) {
        Plank p;
        switch (kind) {
        case Floor::Basket:
            p = basket(u, v, n, k);
            break;
        case Floor::Herringbone:
            p = herringbone(u, v, n, k);
            break;
        case Floor::Staggered:
            p = staggered(u, v, n, k, seed);
            break;
        }
        // A per-plank random offset, grain phase and tone shift of ±0.25 keep neighbouring planks
        // from showing continuous grain.
        const double ox = hashf(p.id, 1, seed), oy = hashf(p.id, 2, seed);
        const double shift = hashf(p.id, 3, seed) - 0.5;
        double a = u + ox, b = v + oy;
        // Vertical planks swap axes so the grain runs along the plank's length.
        if (!p.horizontal)
            std::swap(a, b);
        const double g = grain(a, b, 10, 0.12, seed + 40, hashf(p.id, 4, seed));
        const double f = fibres(a, b, seed);
        C3 col = mix(light, dark, clamp01(0.45 * g + 0.12 * f + 0.3 + 0.5 * shift));
        // The bevel darkens the wood to 80% at the border, fading out by 0.012 tile.
        const double bevel = smooth(0.0, 0.012, p.edge);
        col = col * (0.8 + 0.2 * bevel);
        // The gap colour shows below 0.0015 tile from a border and full wood above 0.0045, about
        // 0.15 and 0.45 pixels at 100 pixels.
        return mix(gap, col, smooth(0.0015, 0.0045, p.edge));
    };
}

// ---------------------------------------------------------------- bricks

struct Block {
    uint32_t id;
    double edge; // distance to block border, tile units
};

// Odd courses shift half a brick. Both the course and column indices wrap, so the id repeats with
// the tile.
Block runningBond(double u, double v, int across, int courses)
{
    const double y = v * courses;
    const int row = wrapi(int(std::floor(y)), courses);
    const double fy = y - std::floor(y);
    const double x = u * across + ((row & 1) ? 0.5 : 0.0);
    const int col = wrapi(int(std::floor(x)), across);
    const double fx = x - std::floor(x);
    const double edge = std::min(std::min(fy, 1 - fy) / courses, std::min(fx, 1 - fx) / across);
    return {uint32_t(row * 64 + col), edge};
}

Texture brick(uint32_t seed, C3 a, C3 b, C3 mortar, int across, int courses, double mortarWidth)
{
    // The brick face rises 0.012 above the mortar over a 0.01-tile ramp past mortarWidth, plus a
    // small fbm bump for shading only.
    auto height = [=](double u, double v) {
        const Block k = runningBond(u, v, across, courses);
        const double bump = 0.004 * fbm(u, v, 10, 10, 3, seed + 9);
        return 0.012 * smooth(mortarWidth, mortarWidth + 0.01, k.edge) + bump;
    };
    return [=](double u, double v) {
        const Block k = runningBond(u, v, across, courses);
        // Colour and brightness come from hashes of the brick id, so each brick keeps one tint.
        const double t = hashf(k.id, 0, seed);
        C3 col = mix(a, b, t);
        col = col * (0.92 + 0.16 * hashf(k.id, 1, seed));
        const double mott = fbm(u, v, 8, 8, 4, seed + 3);
        col = col * (0.93 + 0.18 * mott);
        // Broad soot patches darken by up to 15%.
        const double sooty = smooth(0.1, 0.6, fbm(u, v, 2, 2, 3, seed + 4));
        col = col * (1 - 0.15 * sooty);
        const double l = shade(height, u, v, 1.0);
        // The colour mask switches between -0.002 and +0.001 of mortarWidth, sharper than the
        // height ramp, so the lit bevel falls on the brick.
        const double m = smooth(mortarWidth - 0.002, mortarWidth + 0.001, k.edge);
        const C3 mor = mortar * (0.94 + 0.12 * fbm(u, v, 16, 16, 2, seed + 6));
        return mix(mor, col, m) * (0.85 + 0.15 * l);
    };
}

// ---------------------------------------------------------------- stone

// Rows of varying height, each cut into blocks of varying width.
Block ashlar(double u, double v, int rows, uint32_t seed)
{
    // Row boundaries are rebuilt from the hash on every call, so a row always gets the same
    // layout. The inner ones are jittered by up to ±0.15 row, while ys[0] stays 0 and ys[rows] is
    // 1.
    std::vector<double> ys(rows + 1);
    for (int r = 0; r < rows; ++r)
        ys[r] = (r + (r ? 0.3 * (hashf(r, 0, seed) - 0.5) : 0.0)) / rows;
    ys[rows] = 1;
    const double vy = fract(v);
    int row = 0;
    // The linear scan stops at rows - 1, so any v lands in a valid row.
    while (row < rows - 1 && vy >= ys[row + 1])
        ++row;
    const double ey = std::min(vy - ys[row], ys[row + 1] - vy);
    // Each row gets 2 to 4 blocks and its own hashed horizontal shift. Inner block boundaries are
    // jittered by up to ±0.25 block width.
    const int m = 2 + int(hash3(row, 1, seed) % 3);
    const double off = hashf(row, 2, seed);
    const double x = fract(u + off);
    std::vector<double> xs(m + 1);
    for (int j = 0; j < m; ++j)
        xs[j] = (j + (j ? 0.5 * (hashf(row, 10 + j, seed) - 0.5) : 0.0)) / m;
    xs[m] = 1;
    int col = 0;
    while (col < m - 1 && x >= xs[col + 1])
        ++col;
    // x comes from fract, so the boundaries at 0 and 1 coincide, and near them edge is simply x or
    // 1 - x.
    const double ex = std::min(x - xs[col], xs[col + 1] - x);
    return {uint32_t(row * 64 + col), std::min(ex, ey)};
}

enum class Stone { Field, Ashlar, Cobble };

Texture stone(uint32_t seed, C3 a, C3 b, C3 mortar, Stone kind, int n, double mortarWidth)
{
    // Non-ashlar stones are warped Voronoi cells. Cobbles use jitter 0.6 for rounder, more even
    // cells.
    auto block = [=](double u, double v) {
        if (kind == Stone::Ashlar)
            return ashlar(u, v, n, seed);
        // Warp the cells a little so borders are not straight.
        const double wu = u + 0.012 * fbm(u, v, 6, 6, 2, seed + 30);
        const double wv = v + 0.012 * fbm(u, v, 6, 6, 2, seed + 31);
        const Cell c = voronoi(wu, wv, n, seed, kind == Stone::Cobble ? 0.6 : 0.9);
        return Block{uint32_t(c.cy * 64 + c.cx), c.edge};
    };
    // Cobbles get a taller dome with a sqrt profile, and field stones a low flat top reached
    // within 0.02 tile. For example e = 0.015 gives a cobble height of sqrt(0.25) = 0.5 of its
    // dome.
    const double dome = kind == Stone::Cobble ? 0.05 : 0.02;
    auto height = [=](double u, double v) {
        const Block k = block(u, v);
        const double e = k.edge - mortarWidth;
        const double body = kind == Stone::Cobble ? std::sqrt(clamp01(e / 0.06)) : smooth(0, 0.02, e);
        return dome * body + 0.006 * fbm(u, v, 8, 8, 4, seed + 5);
    };
    return [=](double u, double v) {
        const Block k = block(u, v);
        C3 col = mix(a, b, hashf(k.id, 0, seed));
        col = col * (0.9 + 0.2 * hashf(k.id, 1, seed));
        col = col * (0.92 + 0.2 * fbm(u, v, 5, 5, 5, seed + 7));
        const double l = shade(height, u, v, 1.0);
        // The mortar mask spans ±0.002 tile around mortarWidth, so mortar shows where the block
        // edge is small.
        const double m = smooth(mortarWidth - 0.002, mortarWidth + 0.002, k.edge);
        const C3 mor = mortar * (0.92 + 0.16 * fbm(u, v, 12, 12, 3, seed + 8));
        return mix(mor, col, m) * (0.82 + 0.18 * l);
    };
}

// ---------------------------------------------------------------- paper

// Lambert term for a surface tilted by slopes (sx, sy), 1.0 when flat.
double lambert(double sx, double sy, double lx = -0.55, double ly = -0.75)
{
    // The same lighting formula as shade, but taking slopes directly.
    return (-sx * lx - sy * ly + 1) / std::sqrt(sx * sx + sy * sy + 1);
}

// Crumpled sheet: overlapping layers of flat facets, each with its own tilt.
Texture paper(uint32_t seed, C3 base, C3 tint, double crumple)
{
    return [=](double u, double v) {
        double sx = 0, sy = 0;
        // Four Voronoi layers of 3, 5, 8 and 13 cells. Each cell of each layer adds its own random
        // slope pair, so overlapping layers cut the sheet into small flat facets.
        const int sizes[] = {3, 5, 8, 13};
        const double weights[] = {0.7, 0.8, 0.5, 0.3};
        for (int i = 0; i < 4; ++i) {
            const double w = weights[i];
            const double wu = u + 0.04 * fbm(u, v, 3, 3, 2, seed + 10 * i + 1);
            const double wv = v + 0.04 * fbm(u, v, 3, 3, 2, seed + 10 * i + 2);
            const Cell c = voronoi(wu, wv, sizes[i], seed + 10 * i, 0.9);
            // The hash uses the wrapped cell index, so facet tilts repeat across the tile.
            sx += w * (hashf(c.cx, c.cy, seed + 10 * i + 3) - 0.5);
            sy += w * (hashf(c.cx, c.cy, seed + 10 * i + 4) - 0.5);
        }
        // Gentle bends between the folds.
        sx += 0.15 * fbm(u, v, 2, 2, 3, seed + 40);
        sy += 0.15 * fbm(u, v, 2, 2, 3, seed + 41);
        // crumple scales every slope before lighting, deepening the folds.
        const double l = lambert(crumple * sx, crumple * sy);
        C3 col = mix(base, tint, clamp01(0.5 + 1.2 * fbm(u, v, 2, 2, 4, seed + 8)));
        // A fine 25-cell fbm adds a speckle of about ±3%.
        col = col * (0.97 + 0.03 * fbm(u, v, 25, 25, 1, seed + 9));
        return col * (0.83 + 0.17 * l);
    };
}

// ---------------------------------------------------------------- gold

const std::vector<C3> &goldRamp()
{
    static const std::vector<C3> r = {hex(0x5c3a10), hex(0x94661c), hex(0xc8982f), hex(0xe6bf4e), hex(0xf8e09a)};
    return r;
}

// Soft reflected bands of a surrounding room, tilted by the surface slope.
double sheen(double u, double v, double sx, double sy, uint32_t seed)
{
    // A diagonal band sin(2π(u + v)), bent by noise and shifted by the slope term sx - sy, so
    // tilted facets catch a different band.
    return std::sin(kTau * (u + v) + 2.0 * fbm(u, v, 2, 2, 3, seed) + 2.5 * (sx - sy));
}

C3 metal(double t, double l)
{
    // Glare starts at l = 1 and is full at 1.35. Cubing makes it sudden, and it blends up to
    // halfway toward the highlight colour.
    const double glare = std::pow(clamp01((l - 1.0) / 0.35), 3);
    return mix(ramp(goldRamp(), t), hex(0xfff6d6), 0.5 * glare);
}

enum class Gold { Hammered, Brushed, Leaf, Liquid };

Texture gold(uint32_t seed, Gold kind)
{
    switch (kind) {
    case Gold::Hammered:
        return [=](double u, double v) {
            // Each dimple is a shallow bowl: the slope points away from its centre.
            const Cell c = voronoi(u, v, 7, seed, 0.8);
            const double sx = 5.0 * c.dx, sy = 5.0 * c.dy;
            const double l = lambert(sx, sy);
            return metal(0.5 + 0.2 * sheen(u, v, sx, sy, seed + 5) + 0.4 * (l - 1), l);
        };
    case Gold::Brushed:
        return [=](double u, double v) {
            // A noise field with 1 by 48 cells makes streaks along u. l is fixed at 1 so there is
            // no glare.
            const double streak = fbm(u, v, 1, 48, 3, seed);
            return metal(0.52 + 0.12 * streak + 0.2 * sheen(u, v, 0, 0.1 * streak, seed + 5), 1.0);
        };
    case Gold::Leaf: {
        // Turbulence with gain 0.6 crinkles the foil. The leaves are a 4 by 4 running bond with a
        // slightly warped u, darkened along their seams.
        auto height = [=](double u, double v) { return 0.01 * turb(u, v, 4, 4, 3, seed + 1, 0.6); };
        return [=](double u, double v) {
            const Block b = runningBond(u + 0.01 * fbm(u, v, 4, 4, 2, seed + 7), v, 4, 4);
            const double l = shade(height, u, v, 1.5);
            const double tone = hashf(b.id, 0, seed) - 0.5;
            const double seam = 1 - smooth(0.0008, 0.003, b.edge);
            const double t = 0.52 + 0.2 * sheen(-u, v, 0, 0, seed + 5) + 0.7 * (l - 1) + 0.12 * tone - 0.2 * seam;
            return metal(t, l);
        };
    }
    case Gold::Liquid: {
        // The height is noise sampled at coordinates displaced by two other noise fields, which
        // gives flowing shapes.
        auto height = [=](double u, double v) {
            const double qx = fbm(u, v, 2, 2, 2, seed);
            const double qy = fbm(u + 0.5, v + 0.3, 2, 2, 2, seed + 1);
            return 0.035 * fbm(u + 0.4 * qx, v + 0.4 * qy, 2, 2, 3, seed + 2);
        };
        return [=](double u, double v) {
            // The same central differences as shade, but the slopes are also needed directly for
            // sheen.
            const double e = 1.0 / 640;
            const double sx = (height(u + e, v) - height(u - e, v)) / (2 * e);
            const double sy = (height(u, v + e) - height(u, v - e)) / (2 * e);
            const double l = lambert(sx, sy);
            return metal(0.5 + 0.25 * sheen(u, v, 2 * sx, 2 * sy, seed + 5) + 0.5 * (l - 1), l);
        };
    }
    }
    // Reached only for a value outside the four kinds; returns an empty function.
    return {};
}

// ---------------------------------------------------------------- catalogue

struct Entry {
    int number;
    Texture tex;
};

// Numbers are assigned in call order from 101, so reordering or inserting an add renumbers every
// later output file.
std::vector<Entry> catalogue()
{
    std::vector<Entry> e;
    int n = 101;
    // add captures n by reference and post-increments it per entry.
    auto add = [&](Texture t) { e.push_back({n++, std::move(t)}); };

    // 101-106 water
    add(water(11, hex(0x1f6f78), hex(0x4fb3b0), hex(0xbfeee6), 0.0, 0.45));
    // The last two arguments are ring strength and caustic weight. A caustic of 0 skips the
    // Voronoi web entirely.
    add(water(12, hex(0x1d4f8c), hex(0x5a98d6), hex(0xd0e6fb), 0.35, 0.0));
    add(water(13, hex(0x0f1f3d), hex(0x2f4c80), hex(0x8aa6d0), 0.35, 0.0));
    add(water(14, hex(0x1e5a45), hex(0x4c9a78), hex(0xb9e3c6), 0.3, 0.3));
    add(water(15, hex(0x3a4d60), hex(0x748ea6), hex(0xd0dce8), 0.4, 0.0));
    add(water(16, hex(0x3f9bb8), hex(0x8fd3e0), hex(0xe6fbff), 0.2, 0.45));

    // 107-112 swirls
    add(swirl(21, hex(0x3a2a5e), hex(0x5a4388), hex(0x8a72b8), hex(0x6d58a0), 5, 2, 1));
    add(swirl(22, hex(0x7a3f1c), hex(0xa05a2a), hex(0xd09a5a), hex(0xb8763a), 5, 1, 2));
    add(swirl(23, hex(0x1d4a44), hex(0x2f6e62), hex(0x7ab096), hex(0x4a8c7a), 6, 2, -1));
    add(swirl(24, hex(0x1c2e60), hex(0x2f4a8c), hex(0x6f8fcc), hex(0x4a68aa), 5, 1, 2));
    add(swirl(25, hex(0x5a1a2e), hex(0x843048), hex(0xc07888), hex(0xa04a62), 4, 2, 1));
    add(swirl(26, hex(0x45484e), hex(0x61656c), hex(0xa6a9ac), hex(0x80848a), 6, 1, -2));

    // 113-118 marble
    add(marble(31, hex(0xe9e7e2), hex(0xd6d4d0), hex(0x8a8c90), 1, 1, 0.7));
    add(marble(32, hex(0x2f5a48), hex(0x1e3f33), hex(0xb7d3c0), 2, 1, 0.6));
    add(marble(33, hex(0x2a2a2e), hex(0x1b1b1e), hex(0x9a958a), 1, 2, 0.6));
    add(marble(34, hex(0xe8c9c0), hex(0xd4aca2), hex(0x9e6a66), 1, -1, 0.6));
    add(marble(35, hex(0x9aa7b4), hex(0x7f8d9c), hex(0xe3e8ee), 2, -1, 0.6));
    add(marble(36, hex(0xe8dcc2), hex(0xd5c4a2), hex(0xa7843f), 1, 1, 0.65));

    // 119-124 wood
    add(wood(41, hex(0xc99a5b), hex(0x8a5d2c), 7, 0.12, false));
    add(wood(42, hex(0x7a5132), hex(0x3e2716), 9, 0.1, false));
    add(wood(43, hex(0xb0663e), hex(0x6e3320), 8, 0.14, true));
    add(wood(44, hex(0xe3c48c), hex(0xb88a4e), 6, 0.16, false));
    add(wood(45, hex(0xa8a39a), hex(0x6b665e), 8, 0.12, true));
    add(wood(46, hex(0x8a3a24), hex(0x4a1a10), 10, 0.1, false));

    // 125-129 parquet
    add(parquet(51, hex(0xcfa066), hex(0x8f6334), hex(0x3a2614), Floor::Basket, 4, 3));
    add(parquet(52, hex(0x8a5c3a), hex(0x4a2e1a), hex(0x24160c), Floor::Herringbone, 8, 4));
    add(parquet(53, hex(0xe0c290), hex(0xb08a5a), hex(0x5a4428), Floor::Staggered, 5, 2));
    add(parquet(54, hex(0xb5643c), hex(0x70321c), hex(0x2e140a), Floor::Herringbone, 8, 2));
    add(parquet(55, hex(0xc9c2b4), hex(0x948c7e), hex(0x4a4640), Floor::Basket, 4, 2));

    // 130-135 bricks
    add(brick(61, hex(0xa64a32), hex(0x7e3424), hex(0xb8b0a2), 4, 8, 0.009));
    add(brick(62, hex(0xd6b47a), hex(0xb8915a), hex(0xe4ddcc), 4, 8, 0.009));
    add(brick(63, hex(0x5e3a36), hex(0x3e2624), hex(0x8e8880), 4, 8, 0.008));
    add(brick(64, hex(0xe6e2da), hex(0xcfc9bf), hex(0xa8a298), 2, 4, 0.012));
    add(brick(65, hex(0x9a4a2e), hex(0x6a3a2a), hex(0x3e3a36), 4, 10, 0.007));
    add(brick(66, hex(0x7d8790), hex(0x5a646e), hex(0xc0bdb6), 2, 6, 0.01));

    // 136-141 stone
    add(stone(71, hex(0x8c8a86), hex(0x6a6864), hex(0x4a4844), Stone::Field, 5, 0.008));
    add(stone(72, hex(0xd2b48a), hex(0xb8966a), hex(0xe6dccb), Stone::Ashlar, 5, 0.006));
    add(stone(73, hex(0x4a5560), hex(0x363e48), hex(0x22262c), Stone::Field, 4, 0.006));
    add(stone(74, hex(0x8a7a66), hex(0x6e6456), hex(0x3c362e), Stone::Cobble, 6, 0.01));
    add(stone(75, hex(0x7c8670), hex(0x5e6856), hex(0x3a3e34), Stone::Field, 6, 0.008));
    add(stone(76, hex(0xb89a90), hex(0x9a7c74), hex(0xd8d0c8), Stone::Ashlar, 4, 0.006));

    // 142-146 paper
    add(paper(81, hex(0xf0e6cc), hex(0xe2d4b0), 1.4));
    add(paper(82, hex(0xf4f4f0), hex(0xe4e6e8), 1.2));
    add(paper(83, hex(0xb8936a), hex(0xa27e56), 1.5));
    add(paper(84, hex(0xd8e4ee), hex(0xc4d4e2), 1.3));
    add(paper(85, hex(0xe8d0c8), hex(0xd8b8b0), 1.4));

    // 147-150 gold
    add(gold(91, Gold::Hammered));
    add(gold(92, Gold::Brushed));
    add(gold(93, Gold::Leaf));
    add(gold(94, Gold::Liquid));
    return e;
}

// Each pixel averages 3 by 3 samples at sub-cell centres. u = (x + offset)/size, so the 100- and
// 200-pixel images cover the same unit tile.
QImage render(const Texture &tex, int size)
{
    constexpr int ss = 3;
    // Three bytes per pixel in R, G, B order and no alpha, matching the writes below.
    QImage img(size, size, QImage::Format_RGB888);
    for (int y = 0; y < size; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < size; ++x) {
            C3 acc;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx)
                    acc = acc + tex((x + (sx + 0.5) / ss) / size, (y + (sy + 0.5) / ss) / size);
            acc = acc * (1.0 / (ss * ss));
            line[3 * x + 0] = uchar(std::lround(255 * clamp01(acc.r)));
            line[3 * x + 1] = uchar(std::lround(255 * clamp01(acc.g)));
            line[3 * x + 2] = uchar(std::lround(255 * clamp01(acc.b)));
        }
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen-textures OUTDIR [NUMBER...]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // atoi turns a non-numeric argument into 0, which matches no entry. If every argument fails,
    // nothing is rendered and the exit code is 0.
    std::set<int> only;
    for (int i = 2; i < argc; ++i)
        only.insert(std::atoi(argv[i]));

    struct Job {
        const Entry *entry;
        int scale;
    };
    const std::vector<Entry> entries = catalogue();
    std::vector<Job> jobs;
    // Each entry queues its @2x job before its 1x job. Jobs point into entries, which outlives
    // every worker because all threads are joined before main returns.
    for (const Entry &e : entries)
        if (only.empty() || only.count(e.number))
            for (int s : {2, 1})
                jobs.push_back({&e, s});

    // Each next++ hands out a distinct job index, so no job runs twice. A worker stops once its
    // index passes the end.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            const Job &j = jobs[i];
            const QImage img = render(j.entry->tex, 100 * j.scale);
            const QString name = QString::number(j.entry->number) + (j.scale == 2 ? "@2x.png" : ".png");
            QImageWriter w(out + "/" + name, "png");
            w.setQuality(0); // smallest files
            if (!w.write(img)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0, hence the floor of one thread.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread &t : pool)
        t.join();
    // A failed write does not stop other jobs; the exit code is 1 if any write failed.
    return failed ? 1 : 0;
}
