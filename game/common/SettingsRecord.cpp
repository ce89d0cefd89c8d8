/*
 * Reads the player's settings from an XML document into one record shared by the process, writes
 * them back and hands them to the mixer and the game. Current() fills the shared record on first
 * use through Load(), which starts from the defaults and replaces just the values that read well.
 * Save() compares the record with the document on disk, writes the new text and records an event
 * for each difference. Load() and Save() leave the running game's sound and stick alone: those
 * change through Apply(), which the caller must run.
 */
#include "game/common/SettingsRecord.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"
#include "game/common/GameSetting.h"

namespace {
constexpr int kMinWindow = 320;
constexpr int kMaxWindow = 7680;
// Every group but the music follows the effect volume.
constexpr const char* kEffectGroups[] = {"effect", "button", "hero", "enemy"};

// A function's static is built on the first call, so the record can be asked for at any point of
// start-up. Empty means not read yet.
std::optional<SettingsRecord>& Loaded() {
    static std::optional<SettingsRecord> record;
    return record;
}

struct Reader {
    std::string file;
    void Bad(const char* element, const char* attr, const std::string& why) const {
        eng::Log::Error(file + ": <" + element + "> attribute \"" + attr + "\": " + why +
                        "; the default is kept");
    }
    // A missing attribute, or a missing element, which pugixml hands over as an empty node, is
    // passed over silently; out changes only when the whole value is good.
    void Int(pugi::xml_node n, const char* attr, int lo, int hi, int& out) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return;
        std::istringstream in(a.value());
        int v = 0;
        char rest = 0;
        // Reading one more character catches a tail: "80x" and "7.5" are refused, while "80 "
        // passes because >> skips spaces.
        if (!(in >> v) || in >> rest || v < lo || v > hi) {
            // Built by appending: GCC 12 misreads a chain of + here as an overlapping copy.
            std::string why = "\"";
            why += a.value();
            why += "\" is not a whole number from ";
            why += std::to_string(lo);
            why += " to ";
            why += std::to_string(hi);
            return Bad(n.name(), attr, why);
        }
        out = v;
    }
    void Bool(pugi::xml_node n, const char* attr, bool& out) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return;
        const std::string v = a.value();
        if (v == "1" || v == "true")
            out = true;
        else if (v == "0" || v == "false")
            out = false;
        else
            Bad(n.name(), attr, "\"" + v + "\" is not 0 or 1");
    }
};
} // namespace

// The reference points into the stored record, so one taken before Reset() must not be used after
// it.
SettingsRecord& SettingsRecord::Current() {
    auto& record = Loaded();
    if (!record) {
        record.emplace();
        record->Load();
    }
    return *record;
}

void SettingsRecord::Reset() {
    Loaded().reset();
}

std::filesystem::path SettingsRecord::File() {
    return eng::Storage::PersistentDataPath() / kFile;
}

void SettingsRecord::Load() {
    *this = SettingsRecord();
    const auto path = File();
    if (!eng::Storage::Exists(path)) return;
    auto text = eng::Storage::ReadFile(path);
    pugi::xml_document doc;
    // A default parse result counts as failed, so unreadable text and broken XML share the branch
    // below.
    pugi::xml_parse_result parsed = text ? doc.load_string(text->c_str()) : pugi::xml_parse_result();
    if (!text || !parsed) {
        eng::Log::Error(path.string() + ": cannot be read (" + (text ? parsed.description() : "no access") +
                        "); the default settings are used");
        return;
    }
    pugi::xml_node root = doc.child("Settings");
    if (!root) {
        eng::Log::Error(path.string() + ": no <Settings> element; the default settings are used");
        return;
    }
    const Reader r{path.string()};
    pugi::xml_node audio = root.child("Audio");
    r.Int(audio, "music", 0, 100, musicVolume);
    r.Int(audio, "effects", 0, 100, effectVolume);
    pugi::xml_node controls = root.child("Controls");
    if (pugi::xml_attribute stick = controls.attribute("stick")) {
        const std::string v = stick.value();
        if (v == "fixed" || v == "floating")
            stickDynamic = v == "floating";
        else
            r.Bad("Controls", "stick", "\"" + v + "\" is not fixed or floating");
    }
    if (pugi::xml_attribute game = root.child("Game").attribute("difficulty")) {
        if (auto level = GameDifficulty::Parse(game.value())) {
            difficulty = *level;
        } else {
            std::string why = "\"";
            why += game.value();
            why += "\" is not easy, normal or hard";
            r.Bad("Game", "difficulty", why);
        }
    }
    pugi::xml_node window = root.child("Window");
    // A refused width leaves the default 0, so width 100 with height 720 ends as 0 and 0 below.
    r.Int(window, "width", kMinWindow, kMaxWindow, windowWidth);
    r.Int(window, "height", kMinWindow, kMaxWindow, windowHeight);
    r.Bool(window, "fullscreen", fullscreen);
    // A size is remembered whole or not at all.
    if (windowWidth == 0 || windowHeight == 0) windowWidth = windowHeight = 0;
}

// Element and attribute names must match those Load() looks up; a name changed on one side alone
// would bring the default back at the next read.
std::string SettingsRecord::Text() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("Settings");
    pugi::xml_node audio = root.append_child("Audio");
    audio.append_attribute("music") = musicVolume;
    audio.append_attribute("effects") = effectVolume;
    root.append_child("Controls").append_attribute("stick") = stickDynamic ? "floating" : "fixed";
    root.append_child("Game").append_attribute("difficulty") = GameDifficulty::Name(difficulty);
    pugi::xml_node window = root.append_child("Window");
    window.append_attribute("width") = windowWidth;
    window.append_attribute("height") = windowHeight;
    window.append_attribute("fullscreen") = fullscreen ? 1 : 0;
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

bool SettingsRecord::Save() {
    const auto path = File();
    // The old values must be read before the write; afterwards the document would equal this
    // record and no event would be recorded. With no document yet, the comparison is against the
    // defaults.
    SettingsRecord before;
    before.Load();
    try {
        eng::Storage::WriteFileAtomic(path, Text());
    } catch (const eng::StorageError& e) {
        eng::Log::Error(path.string() + ": the settings could not be saved: " + e.what());
        return false;
    }
    // Reached only after the write succeeded, so no event reports a value that was not stored.
    auto saved = [](const char* attr, const std::string& value) {
        eng::EventLog::Record("save", {{"doc", "settings"}, {"attr", attr}, {"value", value}});
    };
    if (before.musicVolume != musicVolume) saved("music", std::to_string(musicVolume));
    if (before.effectVolume != effectVolume) saved("effects", std::to_string(effectVolume));
    if (before.stickDynamic != stickDynamic) saved("stick", stickDynamic ? "floating" : "fixed");
    if (before.difficulty != difficulty) saved("difficulty", GameDifficulty::Name(difficulty));
    if (before.fullscreen != fullscreen) saved("fullscreen", fullscreen ? "1" : "0");
    // A change to either side gives one event with both, such as "1280x720".
    if (before.windowWidth != windowWidth || before.windowHeight != windowHeight)
        saved("size", std::to_string(windowWidth) + "x" + std::to_string(windowHeight));
    return true;
}

// The mixer is given fractions: 80 becomes 0.8. The difficulty is not passed on here, since
// GameDifficulty::Current() reads it from the shared record whenever no override is set.
void SettingsRecord::Apply() const {
    eng::Audio::SetGroupVolume("music", static_cast<float>(musicVolume) / 100.0f);
    for (const char* group : kEffectGroups)
        eng::Audio::SetGroupVolume(group, static_cast<float>(effectVolume) / 100.0f);
    GameSetting::joystickDynamic = stickDynamic;
}
