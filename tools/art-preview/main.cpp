// rl-art-preview: writes contact sheets of the game's art as PNGs.
//   rl-art-preview OUT_DIR
// Sheets: rigs.png (every rig prefab standing), poses.png (rigs in turned poses), parts.png
// (the hero's parts large, pivots marked), and one sheet per sprite folder.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"

namespace {

constexpr float kPi = 3.14159265f;

// A 2D affine map stored as columns: (ax, ay) is where the unit x axis lands, (bx, by) where the
// unit y axis lands, and (ox, oy) the offset. The defaults form the identity.
struct Affine {
    float ax = 1, ay = 0, bx = 0, by = 1, ox = 0, oy = 0;
    // Applies o first and this map second, so parent * child takes the child's space to the
    // parent's outer space. Only the origin picks up the offset: a parent with scale 2 at (1, 0)
    // puts a child at (3, 0) at 2 * 3 + 1 = 7.
    Affine operator*(const Affine& o) const {
        return {ax * o.ax + bx * o.ay, ay * o.ax + by * o.ay,      ax * o.bx + bx * o.by,
                ay * o.bx + by * o.by, ax * o.ox + bx * o.oy + ox, ay * o.ox + by * o.oy + oy};
    }
};

// Scales first, then turns counter-clockwise with y up, then moves. With 90 degrees and scale (2,
// 1) the x axis becomes about (0, 2) and the y axis about (-1, 0).
Affine Local(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// Reads either a hex colour starting with '#' or up to four floats separated by spaces. Hex text
// without valid digits makes std::stoul throw.
eng::Color ParseColor(const std::string& text) {
    eng::Color c = eng::Color::White();
    if (!text.empty() && text[0] == '#') {
        unsigned v = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
        // Six digits carry no alpha, so the value moves up one byte and gets an opaque one:
        // "#102030" becomes 0x102030FF, and both lengths unpack the same way below.
        if (text.size() == 7) v = (v << 8) | 0xFF;
        return eng::Color::FromBytes(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Parsing stops at the first number it can't read, and the remaining channels keep their
    // values from white. Three numbers therefore leave alpha as it was.
    std::sscanf(text.c_str(), "%f %f %f %f", &c.r, &c.g, &c.b, &c.a);
    return c;
}

// A pose: extra turns in degrees by object name.
using Pose = std::map<std::string, float>;

// One sprite ready to draw, with its transform already composed up to the rig's root, so drawing
// needs no knowledge of the object tree.
struct Piece {
    std::shared_ptr<eng::Sprite> sprite;
    Affine m;
    int order = 0;
    eng::Color color;
};

// Walks the prefab's description recursively instead of instantiating it in a world. Pieces come
// out in tree order, parents before children, and DrawRig relies on that order to settle ties.
void Collect(const eng::ObjectDesc& d, const Affine& parent, const Pose& pose, eng::Color tint,
             std::vector<Piece>& out) {
    auto turn = pose.find(d.name);
    // The pose's turn is added to the rest rotation, so an empty pose gives the prefab as it
    // stands. Children compose onto the result, so turning an upper arm carries the forearm and
    // hand along.
    const Affine m =
        parent * Local(d.position.x, d.position.y, d.rotation.z + (turn != pose.end() ? turn->second : 0),
                       d.scale.x, d.scale.y);
    for (const auto& c : d.components) {
        if (c.type != "SpriteRenderer") continue;
        Piece p;
        p.m = m;
        // Set before the fields are read, so that a renderer without a colour of its own still
        // takes the inherited tint.
        p.color = tint;
        bool group = false;
        for (const auto& [k, v] : c.fields) {
            if (k == "sprite") p.sprite = eng::Resources::Load<eng::Sprite>(v);
            if (k == "sortingOrder") p.order = std::stoi(v);
            if (k == "color") p.color = tint * ParseColor(v);
            if (k == "groupRoot") group = v == "1" || v == "true";
        }
        // A group root hands its combined colour on to its later components and its children. As
        // tint is a by-value copy, siblings of this object keep the colour they were given.
        if (group) tint = p.color;
        if (p.sprite) out.push_back(p);
    }
    for (const auto& child : d.children)
        Collect(child, m, pose, tint, out);
}

// Draws a sprite whose pivot sits at world `m` origin; `k` pixels per world unit; (x0, y0) the
// screen point of world (0, 0).
void DrawAt(SDL_Renderer* r, eng::Sprite& s, const Affine& m, eng::Color color, float k, float x0, float y0) {
    // Splits the matrix into one angle and two axis lengths, because the sprite is drawn as a
    // turned rectangle. This presumes a transform without shear or mirroring.
    const double angle = std::atan2(m.ay, m.ax) * 180.0 / kPi;
    const float sx = std::hypot(m.ax, m.ay), sy = std::hypot(m.bx, m.by);
    const eng::Vector2 size = s.WorldSize();
    const float w = size.x * sx, h = size.y * sy;
    // Edges relative to the pivot, which is a fraction measured from the bottom left. A pivot of
    // (0.5, 0) gives b = 0 and t = h, so the sprite stands on its origin.
    const float l = -s.pivot.x * w, rt = (1 - s.pivot.x) * w, b = -s.pivot.y * h, t = (1 - s.pivot.y) * h;
    const float px = x0 + k * m.ox, py = y0 - k * m.oy;
    // World y points up and screen y down, so the top edge lies at py - k * t. The same flip is
    // why the angle is negated in the draw call.
    SDL_FRect dst{px + k * l, py - k * t, k * (rt - l), k * (t - b)};
    // The turning point is given relative to the rectangle's corner. Using the pivot here keeps a
    // joint in place whatever the angle.
    SDL_FPoint centre{px - dst.x, py - dst.y};
    eng::SpriteDraw::Draw(r, s, dst, color, false, false, -angle, &centre);
}

void Cross(SDL_Renderer* r, float x, float y, Uint8 R, Uint8 G, Uint8 B) {
    SDL_SetRenderDrawColor(r, R, G, B, 255);
    SDL_RenderDrawLineF(r, x - 5, y, x + 5, y);
    SDL_RenderDrawLineF(r, x, y - 5, x, y + 5);
}

void DrawRig(SDL_Renderer* r, const eng::Prefab& prefab, const Pose& pose, float k, float x0, float y0,
             bool joints = false) {
    std::vector<Piece> pieces;
    Collect(prefab.root, Affine{}, pose, eng::Color::White(), pieces);
    // The sort must be stable: pieces with equal order keep the tree order from Collect, which an
    // ordinary sort could shuffle.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.order < b.order; });
    for (auto& p : pieces)
        DrawAt(r, *p.sprite, p.m, p.color, k, x0, y0);
    // A second pass after the sprites, so that no piece drawn later covers a joint's mark.
    if (joints)
        for (auto& p : pieces)
            Cross(r, x0 + k * p.m.ox, y0 - k * p.m.oy, 255, 40, 200);
}

// The size is in pixels. The callback runs during Render, so whatever it captures by reference has
// to live until that call returns.
struct Sheet {
    int w, h;
    eng::Color background;
    std::function<void(SDL_Renderer*)> draw;
};

// Reopens the display at the sheet's size, draws one frame to the file and reports whether both
// opening and saving worked. The callback is removed afterwards, or the next sheet would be drawn
// with this one's content too.
bool Render(const std::string& path, const Sheet& sheet) {
    eng::Display::Close();
    if (!eng::Display::Open(true, sheet.w, sheet.h)) return false;
    eng::Display::SetClearColor(sheet.background);
    int id = eng::Display::AddDrawCallback(0, sheet.draw);
    eng::Display::RenderFrame(path);
    eng::Display::RemoveDrawCallback(id);
    // SDL textures belong to the renderer that made them, so they go before the next call closes
    // this display.
    eng::Sprite::ReleaseAllTextures();
    std::printf("wrote %s\n", path.c_str());
    return !eng::Display::LastScreenshotFailed();
}

void Ground(SDL_Renderer* r, int w, float y) {
    SDL_SetRenderDrawColor(r, 70, 74, 92, 255);
    SDL_FRect band{0, y, static_cast<float>(w), 2};
    SDL_RenderFillRectF(r, &band);
}

// Every sprite of a folder on a grid at `k` pixels per world unit, pivots marked.
Sheet FolderSheet(const std::string& folder, float k, int columns, eng::Color bg) {
    // Directory order isn't relied on: sorting keeps the grid positions the same from run to run,
    // matching the printed list.
    auto paths = eng::Resources::ListAll(folder, eng::Sprite::ResourceExtensions());
    std::sort(paths.begin(), paths.end());
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    float cell = 0;
    for (auto& p : paths)
        if (auto s = eng::Resources::Load<eng::Sprite>(p)) {
            sprites.push_back(s);
            cell = std::max({cell, s->WorldSize().x * k, s->WorldSize().y * k});
        }
    // The largest side plus 24 pixels of padding, capped at 420. At k = 150 a largest side of 1
    // unit gives 174, while 3 units would give 474 and is cut to 420.
    cell = std::min(cell + 24, 420.0f);
    // Rounds up so that a partly filled last row gets its space: 13 sprites in 6 columns give (13
    // + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    std::printf("%s (%d columns):\n", folder.c_str(), columns);
    for (size_t i = 0; i < sprites.size(); ++i)
        std::printf("  [%zu,%zu] %s  %gx%g px  pivot %g %g\n", i / columns, i % columns,
                    sprites[i]->path.c_str(), sprites[i]->width, sprites[i]->height, sprites[i]->pivot.x,
                    sprites[i]->pivot.y);
    // An empty folder still yields a sheet of one row, 24 pixels high, rather than a display of
    // zero height.
    return {static_cast<int>(cell * columns), static_cast<int>(cell * std::max(rows, 1)), bg,
            [sprites, cell, columns, k](SDL_Renderer* r) {
                for (size_t i = 0; i < sprites.size(); ++i) {
                    eng::Sprite& s = *sprites[i];
                    const float cx = cell * (i % columns), cy = cell * (i / columns);
                    SDL_SetRenderDrawColor(r, 0, 0, 0, 40);
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                    SDL_FRect box{cx + 2, cy + 2, cell - 4, cell - 4};
                    SDL_RenderDrawRectF(r, &box);
                    const eng::Vector2 size = s.WorldSize();
                    // Shrinks only the sprites that overflow a capped cell. For a longest side of
                    // 3 units and a cell of 420 the scale is 396 / 3 = 132 instead of 150.
                    float kk = std::min(k, (cell - 24) / std::max(size.x, size.y));
                    // Finds the left edge of the centred sprite, then moves right to its pivot,
                    // since DrawAt places pivots. The next line does the same from the bottom edge
                    // upwards.
                    const float x = cx + (cell - size.x * kk) / 2 + s.pivot.x * size.x * kk;
                    const float y = cy + (cell + size.y * kk) / 2 - s.pivot.y * size.y * kk;
                    DrawAt(r, s, Affine{1, 0, 0, 1, 0, 0}, eng::Color::White(), kk, x, y);
                    Cross(r, x, y, 255, 40, 200);
                }
            }};
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path out = argc > 1 ? argv[1] : "art-preview";
    fs::create_directories(out);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;

    const std::vector<std::string> rigs = {"BaseRig",      "HeroRig",    "ThugRig",     "BrawlerRig",
                                           "KnifePunkRig", "HeavyRig",   "Boss2001Rig", "Boss2002Rig",
                                           "Boss2003Rig",  "Boss2004Rig"};
    // The sections below pick rigs by position, with 1 for HeroRig and 9 for Boss2004Rig when all
    // ten load. Reordering the names means changing those numbers too.
    std::vector<std::shared_ptr<eng::Prefab>> prefabs;
    for (auto& n : rigs)
        if (auto p = eng::Resources::Load<eng::Prefab>("Prefabs/Rigs/" + n))
            prefabs.push_back(p);
        else
            std::printf("missing rig %s\n", n.c_str());

    const float k = 150; // a 720p phone screen at the camera's far size
    const eng::Color street{0.74f, 0.77f, 0.82f, 1};
    // Gathers the results with &=, which still evaluates each Render, so one failed sheet doesn't
    // stop the others but does turn the exit code into 1.
    bool ok = true;

    // 1. Every rig standing at phone size, five to a sheet so they can be seen at 1:1.
    for (size_t first = 0; first < prefabs.size(); first += 5) {
        const float cell = 230;
        const size_t n = std::min<size_t>(5, prefabs.size() - first);
        // The file number counts batches from one: first = 5 gives 5 / 5 + 1, so the second five
        // go to rigs_2.png.
        ok &= Render((out / ("rigs_" + std::to_string(first / 5 + 1) + ".png")).string(),
                     {static_cast<int>(cell * n), 420, street, [&, first, n](SDL_Renderer* r) {
                          Ground(r, static_cast<int>(cell * n), 380);
                          for (size_t i = 0; i < n; ++i)
                              DrawRig(r, *prefabs[first + i], {}, k, cell * (i + 0.5f), 380);
                      }});
    }
    // 2. Poses: joints turned ±40 and a few fighting poses.
    const std::vector<Pose> poses = {
        {},
        {{"upperArm_front", 40},
         {"forearm_front", 40},
         {"hand_front", 40},
         {"upperArm_back", 40},
         {"forearm_back", 40},
         {"thigh_front", 40},
         {"shin_front", 40},
         {"foot_front", 40},
         {"thigh_back", 40},
         {"shin_back", 40},
         {"foot_back", 40},
         {"head", 20},
         {"torso", 10}},
        {{"upperArm_front", -40},
         {"forearm_front", -40},
         {"hand_front", -40},
         {"upperArm_back", -40},
         {"forearm_back", -40},
         {"thigh_front", -40},
         {"shin_front", -40},
         {"foot_front", -40},
         {"thigh_back", -40},
         {"shin_back", -40},
         {"foot_back", -40},
         {"head", -20},
         {"torso", -10}},
        // guard
        {{"upperArm_front", 50},
         {"forearm_front", 110},
         {"upperArm_back", 30},
         {"forearm_back", 120},
         {"thigh_front", 25},
         {"shin_front", -30},
         {"thigh_back", -20},
         {"shin_back", -20},
         {"torso", -5}},
        // punch
        {{"upperArm_front", 90},
         {"forearm_front", 0},
         {"upperArm_back", 40},
         {"forearm_back", 110},
         {"thigh_front", -25},
         {"thigh_back", 30},
         {"shin_back", -15},
         {"torso", -12},
         {"head", 8}},
        // kick
        {{"thigh_front", 95},
         {"shin_front", -5},
         {"foot_front", -20},
         {"thigh_back", -10},
         {"torso", 15},
         {"upperArm_front", -30},
         {"forearm_front", 80},
         {"upperArm_back", 60},
         {"forearm_back", 90}},
        // walk
        {{"thigh_front", 30},
         {"shin_front", -20},
         {"thigh_back", -25},
         {"shin_back", -35},
         {"foot_back", 15},
         {"upperArm_front", -25},
         {"forearm_front", 30},
         {"upperArm_back", 25},
         {"forearm_back", 30}},
        // knocked back
        {{"hips", -30},
         {"torso", -20},
         {"head", -25},
         {"upperArm_front", -120},
         {"forearm_front", -30},
         {"upperArm_back", -150},
         {"thigh_front", 60},
         {"shin_front", -70},
         {"thigh_back", 20},
         {"shin_back", -40}},
    };
    {
        const float cell = 250;
        // Positions in the prefab list, in ascending order. The row loop stops at the first one
        // beyond the loaded rigs, so an ascending order loses no row that could be drawn.
        std::vector<size_t> chosen = {1, 4, 5, 8};
        ok &= Render((out / "poses.png").string(),
                     {static_cast<int>(cell * poses.size()), static_cast<int>(440 * chosen.size()), street,
                      [&](SDL_Renderer* r) {
                          for (size_t row = 0; row < chosen.size() && chosen[row] < prefabs.size(); ++row) {
                              // Each row is 440 pixels high with its ground at 400, which leaves
                              // 40 pixels below the feet.
                              Ground(r, static_cast<int>(cell * poses.size()), 440 * row + 400);
                              // Only the second column, where the joints are turned forward by 40,
                              // also shows the joint marks.
                              for (size_t i = 0; i < poses.size(); ++i)
                                  DrawRig(r, *prefabs[chosen[row]], poses[i], k, cell * (i + 0.5f),
                                          440 * row + 400, i == 1);
                          }
                      }});
    }
    // 3. The hero large with its joints marked, and one big pose.
    if (prefabs.size() > 1)
        ok &= Render((out / "hero_large.png").string(), {1500, 760, street, [&](SDL_Renderer* r) {
                                                             // Drawn at 380 pixels per unit against 150
                                                             // elsewhere, so that seams and pivots can be
                                                             // inspected.
                                                             DrawRig(r, *prefabs[1], {}, 380, 300, 730, true);
                                                             DrawRig(r, *prefabs[1], poses[4], 380, 950, 730);
                     // Position 6 is the first boss rig, so this needs at least seven loaded
                     // prefabs.
                     if (prefabs.size() > 6) DrawRig(r, *prefabs[6], {}, 300, 1250, 730);
                                                         }});
    // 4. A battle screen mock-up at 1280x720: fighters, props and the HUD at their real sizes.
    {
        // A sprite that can't be loaded comes back null, and the helpers below skip it, leaving a
        // gap in the picture instead of ending the run.
        auto S = [](const std::string& p) { return eng::Resources::Load<eng::Sprite>(p); };
        ok &=
            Render((out / "mockup.png").string(),
                   {1280, 720, street, [&](SDL_Renderer* r) {
                        SDL_SetRenderDrawColor(r, 120, 126, 140, 255);
                        SDL_FRect road{0, 330, 1280, 390};
                        SDL_RenderFillRectF(r, &road);
                        SDL_SetRenderDrawColor(r, 150, 156, 170, 255);
                        SDL_FRect kerb{0, 318, 1280, 14};
                        SDL_RenderFillRectF(r, &kerb);
                        // Places scenery by its pivot at world scale, so props and fighters keep
                        // their true proportions to each other.
                        auto put = [&](const std::string& p, float x, float y, float scale = 1) {
                            if (auto s = S(p))
                                DrawAt(r, *s, Affine{scale, 0, 0, scale, 0, 0}, eng::Color::White(), k, x, y);
                        };
                        put("Sprites/Items/fence", 180, 330);
                        put("Sprites/Items/fence", 540, 330);
                        put("Sprites/Items/lamp", 760, 332);
                        put("Sprites/Items/bench", 980, 334);
                        put("Sprites/Items/trash_bin", 1140, 334);
                        put("Sprites/Items/barrel", 1040, 470);
                        put("Sprites/Items/coin", 640, 560);
                        put("Sprites/Items/Potions/3002", 700, 566);
                        put("Sprites/Items/Potions/3005", 740, 566);
                        put("Sprites/Items/bomb", 560, 470);
                        const float feet[4][2] = {{380, 560}, {610, 500}, {880, 540}, {190, 470}};
                        const size_t who[4] = {1, 3, 9, 5};
                        // Shadows get a pass of their own before the fighters, so none falls
                        // across a body drawn earlier. Positions from 6 up are the bosses, which
                        // take a shadow 1.3 times as large.
                        for (int i = 0; i < 4; ++i) {
                            if (who[i] >= prefabs.size()) continue;
                            put("Sprites/Effects/shadow", feet[i][0], feet[i][1], who[i] >= 6 ? 1.3f : 1.0f);
                        }
                        for (int i = 0; i < 4; ++i)
                            if (who[i] < prefabs.size())
                                DrawRig(r, *prefabs[who[i]], i == 0 ? poses[4] : poses[3], k, feet[i][0],
                                        feet[i][1]);
                        put("Sprites/Effects/spark_2", 545, 385);
                        // HUD (canvas pixels)
                        auto ui = [&](const std::string& p, float cx, float cy) {
                            if (auto s = S(p)) {
                                // Centres the sprite on (cx, cy) at its own pixel size, ignoring
                                // k, because the HUD is laid out in screen pixels.
                                SDL_FRect d{cx - s->width / 2, cy - s->height / 2, s->width, s->height};
                                eng::SpriteDraw::Draw(r, *s, d, eng::Color::White());
                            }
                        };
                        auto sliced = [&](const std::string& p, SDL_FRect d) {
                            if (auto s = S(p)) eng::SpriteDraw::DrawSliced(r, *s, d, eng::Color::White(), 1);
                        };
                        // Cuts the source and the target by the same fraction, so a bar is cropped
                        // and not squashed. A fill of 0.7 on a 260 pixel bar draws its left 70
                        // percent, 182 pixels wide.
                        auto part = [&](const std::string& p, SDL_FRect d, float fill) {
                            if (auto s = S(p))
                                eng::SpriteDraw::DrawPart(r, *s, {0, 0, fill, 1}, {d.x, d.y, d.w * fill, d.h},
                                                          eng::Color::White());
                        };
                        sliced("Sprites/Game/hp_frame", {110, 24, 280, 36});
                        part("Sprites/Game/hp_fill", {120, 32, 260, 20}, 0.7f);
                        sliced("Sprites/Game/mp_frame", {110, 62, 220, 28});
                        part("Sprites/Game/mp_fill", {120, 69, 200, 14}, 0.45f);
                        ui("Sprites/Characters/Portraits/2003", 60, 58);
                        ui("Sprites/Game/coin_icon", 440, 42);
                        ui("Sprites/Game/btn_pause", 1230, 48);
                        ui("Sprites/Game/btn_knapsack", 1140, 48);
                        sliced("Sprites/Game/boss_frame", {700, 100, 440, 72});
                        // The trail comes first and the shorter fill covers it, so a strip stays
                        // visible between 0.62 and 0.8 of the width, about 65 pixels.
                        part("Sprites/Game/boss_trail", {768, 118, 362, 28}, 0.8f);
                        part("Sprites/Game/boss_fill", {768, 118, 362, 28}, 0.62f);
                        if (auto s = S("Sprites/Characters/Portraits/2003"))
                            eng::SpriteDraw::Draw(r, *s, {704, 104, 64, 64}, eng::Color::White());
                        ui("Sprites/Game/btn_attack", 1160, 610);
                        ui("Sprites/Game/btn_dodge", 1010, 650);
                        ui("Sprites/Game/Skills/2001", 1010, 530);
                        ui("Sprites/Game/Skills/2002", 1080, 450);
                        ui("Sprites/Game/Skills/2003", 1200, 440);
                        if (auto m = S("Sprites/Game/skill_mask"))
                            eng::SpriteDraw::DrawPart(r, *m, {0, 0.4f, 1, 0.6f}, {1150, 430, 100, 60},
                                                      eng::Color::White());
                        ui("Sprites/Game/Grades/S", 640, 80);
                    }});
    }
    // 5. Sprite folders.
    const eng::Color dark{0.16f, 0.17f, 0.22f, 1};
    // Effects and items use the rigs' scale, so their sizes compare directly with the fighters;
    // the interface and portrait folders use 100 pixels per unit.
    ok &= Render((out / "effects.png").string(),
                 FolderSheet("Sprites/Effects", k, 6, eng::Color{0.42f, 0.44f, 0.5f, 1}));
    ok &= Render((out / "items.png").string(), FolderSheet("Sprites/Items", k, 8, street));
    ok &= Render((out / "game_ui.png").string(), FolderSheet("Sprites/Game", 100, 8, dark));
    ok &= Render((out / "portraits.png").string(), FolderSheet("Sprites/Characters/Portraits", 100, 4, dark));
    // An optional second argument names one more resource folder to lay out, so new art can be
    // looked at without changing the code.
    if (argc > 2) ok &= Render((out / "extra.png").string(), FolderSheet(argv[2], 100, 6, street));
    eng::Display::Close();
    SDL_Quit();
    return ok ? 0 : 1;
}
