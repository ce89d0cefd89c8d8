/*
 * Builds animation clips from XML text and finds the sprite a track shows at a given time. A load
 * goes from resource path to file to text to FromXml, which reads curves, then events, then the
 * length, since the default length is the latest time met in the first two. An entry that fails
 * its check rejects the whole clip with a reason in error, which LoadResource logs beside the
 * file's path. Sprite keys are left in time order because SpriteAt searches them by bisection.
 */
#include "engine/anim/AnimationClip.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/FieldParse.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlResource.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {
using Property = AnimationClip::Property;

struct PropertyName {
    std::string_view name;
    Property property;
};
// "alpha" and "color.a" both lead to ColorA. Plain "color" is absent because FromXml expands it
// into four properties.
constexpr PropertyName kProperties[] = {
    {"position.x", Property::PositionX}, {"position.y", Property::PositionY},
    {"rotation.z", Property::RotationZ}, {"scale.x", Property::ScaleX},
    {"scale.y", Property::ScaleY},       {"color.r", Property::ColorR},
    {"color.g", Property::ColorG},       {"color.b", Property::ColorB},
    {"color.a", Property::ColorA},       {"alpha", Property::ColorA},
    {"sprite", Property::Sprite},        {"active", Property::Active}};

// Takes the text only if all of it is a number: "0.5" passes, while "0.5s" stops strtof at the "s"
// and fails. The copy supplies the terminating zero that a string_view lacks.
bool ParseFloat(const char* text, float& out) {
    std::string_view s = detail::Trim(text);
    if (s.empty()) return false;
    char* end = nullptr;
    std::string copy(s);
    out = std::strtof(copy.c_str(), &end);
    return end && *end == '\0';
}

std::string Where(const pugi::xml_node& node) {
    return std::string("<") + node.name() + ">";
}

// Curves with the same path share one binding. The reference points into clip.bindings, so a later
// call that adds a path may invalidate it.
AnimationClip::Binding& BindingFor(AnimationClip& clip, const std::string& path) {
    for (auto& b : clip.bindings)
        if (b.path == path) return b;
    clip.bindings.push_back({path, {}, false});
    return clip.bindings.back();
}
} // namespace

// A file that is not found or not read gives null with nothing logged here; only a failed parse is
// reported.
std::shared_ptr<AnimationClip> AnimationClip::LoadResource(const std::string& path) {
    auto file = Resources::Locate(path, ResourceExtensions());
    if (file.empty()) return nullptr;
    auto text = XmlResource::Read(file);
    if (!text) return nullptr;
    std::string error;
    auto clip = FromXml(*text, path, error);
    if (!clip) Log::Error(file.string() + ": " + error);
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromXml(std::string_view text, const std::string& name,
                                                      std::string& error) {
    pugi::xml_document doc;
    if (!XmlResource::Parse(text, doc, error)) return nullptr;
    pugi::xml_node root = doc.child("AnimationClip");
    if (!root) {
        error = "no <AnimationClip> root";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = root.attribute("loop").as_bool(false);
    float end = 0;

    for (pugi::xml_node curve : root.children("Curve")) {
        std::string path = curve.attribute("path").as_string();
        std::string_view prop = curve.attribute("property").as_string();
        AnimationCurve::Interpolation interp;
        if (!AnimationCurve::ParseInterpolation(curve.attribute("interpolation").as_string(), interp)) {
            error = "unknown interpolation on " + Where(curve) + " of \"" + path + "\"";
            return nullptr;
        }
        std::vector<Property> props;
        bool colour = prop == "color";
        // Same order as the channels array below, so that keys[i] belongs to props[i].
        if (colour) props = {Property::ColorR, Property::ColorG, Property::ColorB, Property::ColorA};
        for (const auto& p : kProperties)
            if (p.name == prop) props = {p.property};
        if (props.empty()) {
            error = "unknown property \"" + std::string(prop) + "\" for \"" + path + "\"";
            return nullptr;
        }
        std::vector<std::vector<AnimationCurve::Key>> keys(props.size());
        std::vector<SpriteKey> sprites;
        for (pugi::xml_node key : curve.children("Key")) {
            float t = 0;
            if (!ParseFloat(key.attribute("t").as_string(), t) || t < 0) {
                error = "a key of \"" + path + "\" " + std::string(prop) + " has no time";
                return nullptr;
            }
            end = std::max(end, t);
            const char* v = key.attribute("v").as_string();
            if (props[0] == Property::Sprite) {
                std::string spritePath(detail::Trim(v));
                std::shared_ptr<Sprite> sprite;
                // An empty v is allowed and stores a null sprite; only a path that fails to load
                // is an error.
                if (!spritePath.empty() && !(sprite = Resources::Load<Sprite>(spritePath))) {
                    error = "no sprite \"" + spritePath + "\"";
                    return nullptr;
                }
                sprites.push_back({t, std::move(sprite)});
            } else if (colour) {
                Color c;
                // A fresh context for each key, so its error list speaks for this value alone.
                LoadContext ctx(name);
                ParseField(v, c, ctx);
                if (!ctx.errors.empty()) {
                    error = "bad colour \"" + std::string(v) + "\" for \"" + path + "\"";
                    return nullptr;
                }
                const float channels[] = {c.r, c.g, c.b, c.a};
                for (size_t i = 0; i < 4; ++i)
                    keys[i].push_back({t, channels[i]});
            } else {
                float value = 0;
                if (!ParseFloat(v, value)) {
                    error = "bad value \"" + std::string(v) + "\" for \"" + path + "\" " + std::string(prop);
                    return nullptr;
                }
                keys[0].push_back({t, value});
            }
        }
        Binding& binding = BindingFor(*clip, path);
        for (size_t i = 0; i < props.size(); ++i) {
            Track track{props[i], {}, {}};
            // On and off or a picture has no value in between, so these two ignore the curve's
            // interpolation, though an unknown one has already been refused above.
            bool stepped = props[i] == Property::Active || props[i] == Property::Sprite;
            track.curve =
                AnimationCurve(std::move(keys[i]), stepped ? AnimationCurve::Interpolation::Step : interp);
            if (props[i] == Property::Sprite) {
                // The AnimationCurve constructor sorts its own keys, but sprite keys bypass it.
                // With equal times the file's order stays, and SpriteAt shows the later one.
                std::stable_sort(sprites.begin(), sprites.end(),
                                 [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
                track.sprites = std::move(sprites);
            }
            // Relies on the enum's order: ColorR to ColorA and then Sprite are contiguous, with
            // Active after them. A property inserted in that range would set the flag too.
            if (props[i] >= Property::ColorR && props[i] <= Property::Sprite) binding.needsRenderer = true;
            binding.tracks.push_back(std::move(track));
        }
    }

    for (pugi::xml_node ev : root.children("Event")) {
        ClipEvent e{0, ev.attribute("op").as_string(), {}};
        if (!ParseFloat(ev.attribute("t").as_string(), e.time) || e.time < 0 || e.operation.empty()) {
            error = "an <Event> needs a time t and an operation op";
            return nullptr;
        }
        // The first attribute present wins, in the order int, float, string; with none, arg keeps
        // its default.
        if (auto a = ev.attribute("int"))
            e.arg = a.as_int();
        else if (auto f = ev.attribute("float"))
            e.arg = f.as_float();
        else if (auto s = ev.attribute("string"))
            e.arg = std::string(s.as_string());
        end = std::max(end, e.time);
        clip->events.push_back(std::move(e));
    }
    // Sorted before times are cut to the length, so late events keep their order: with length 0.5,
    // events at 0.6 and 0.8 both move to 0.5 and the first stays first.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });

    clip->length = end;
    // A given length replaces the computed one and may be shorter than the last key.
    if (auto len = root.attribute("length")) {
        if (!ParseFloat(len.as_string(), clip->length) || clip->length < 0) {
            error = "bad length";
            return nullptr;
        }
    }
    // Events past the end would never come round in a loop; they fire at the end.
    for (auto& e : clip->events)
        e.time = std::min(e.time, clip->length);
    return clip;
}

const std::shared_ptr<Sprite>& AnimationClip::SpriteAt(const Track& track, float time) {
    static const std::shared_ptr<Sprite> none;
    if (track.sprites.empty()) return none;
    // Finds the first key later than time; the one before it is showing. With keys at 0 and 0.2,
    // time 0.1 gives the first and time 0.2 already the second.
    auto next = std::upper_bound(track.sprites.begin(), track.sprites.end(), time,
                                 [](float t, const SpriteKey& k) { return t < k.time; });
    return next == track.sprites.begin() ? next->sprite : (next - 1)->sprite;
}

} // namespace eng
