/*
 * Swaps a rig's sprites for a skin's while the rig loads: the registered setter stores the name
 * and defers the dressing, which rewrites each renderer's sprite path and loads what it finds
 * there.
 */
#include "engine/render/RigSkin.h"

#include "engine/core/FieldParse.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
namespace {
const auto registration = Register<RigSkin>("RigSkin").Setter("skin", &RigSkin::SetSkin);
} // namespace

std::string RigSkin::Reskinned(std::string_view path, std::string_view skinName) {
    const size_t leaf = path.rfind('/');
    if (leaf == std::string_view::npos) return std::string(path);
    const std::string_view folder = path.substr(0, leaf);
    // Where the last folder's name begins, 0 without a parent: for "Sprites/Rig/hips" leaf is 11
    // and start is 8, so "Sprites/" and "/hips" stay around the new name.
    const size_t start = folder.rfind('/') == std::string_view::npos ? 0 : folder.rfind('/') + 1;
    if (folder.substr(start) != kNeutral) return std::string(path);
    std::string out(path.substr(0, start));
    out.append(skinName);
    out.append(path.substr(leaf));
    return out;
}

void RigSkin::SetSkin(std::string_view name, LoadContext& ctx) {
    skin = std::string(detail::Trim(name));
    if (skin.empty()) return ctx.Fail("the skin has no name");
    if (skin == kNeutral) return;
    // The parts below are built after this component; dress them once they exist.
    ctx.Defer([this, where = ctx.location](LoadContext& c) {
        // Dress runs under the location captured in the setter; the context then gets its own back
        // for whatever follows.
        LoadContext::Location saved = c.location;
        c.location = where;
        Dress(c);
        c.location = saved;
    });
}

void RigSkin::Dress(LoadContext& ctx) {
    for (SpriteRenderer* r : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        if (!r->sprite) continue;
        std::string path = Reskinned(r->sprite->path, skin);
        if (path == r->sprite->path) continue;
        auto sprite = Resources::Load<Sprite>(path);
        if (!sprite) {
            // The part keeps its neutral sprite, and the remaining ones are still dressed.
            ctx.Fail("skin \"" + skin + "\" has no sprite \"" + path + "\" for object \"" + r->name() + "\"");
            continue;
        }
        r->sprite = std::move(sprite);
    }
}

} // namespace eng
