/*
 * Checks that enumeration fields in the shipped content are written by name and that the names are
 * known. Collect walks an object description and looks up each field in the type registry;
 * ShippedEnumValues runs it over prefabs and scenes and returns a flat list, each entry with its
 * location for the failure message. The tests then compare those values, and the registry itself,
 * with the registered names.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DocumentReader.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace {

// True only when the whole text is one integer that fits an int. "3" and "-1" pass; "3a" does not,
// because parsing stops before the end, and neither do "+3", an empty text or a number out of
// range.
bool IsNumber(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// Every enumeration field the shipped prefabs and scenes set, with where it is set.
struct EnumValue {
    std::string where, value;
    // Belongs to the registry. Null when the enumeration has no names registered, so test it
    // before use.
    const eng::EnumInfo* names;
};

// Depth first, with the path growing by one name per level: a child "Icon" of "Panel" is reported
// as "Panel/Icon". Fields the type does not know are passed over, as are those that are not
// enumerations.
void Collect(const eng::ObjectDesc& d, const std::string& path, std::vector<EnumValue>& out) {
    for (const auto& c : d.components) {
        const eng::TypeInfo* type = eng::TypeRegistry::Find(c.type);
        if (!type) continue; // the content check reports unknown types
        for (const auto& [field, value] : c.fields) {
            const eng::FieldInfo* info = type->FindField(field);
            if (!info || info->typeName != "enum") continue;
            out.push_back({d.sourceFile + ": object \"" + path + "\", component \"" + c.type +
                               "\", field \"" + field + "\"",
                           value, eng::TypeRegistry::FindEnum(info->valueType)});
        }
    }
    for (const auto& child : d.children)
        Collect(child, path + "/" + child.name, out);
}

std::vector<EnumValue> ShippedEnumValues() {
    std::vector<EnumValue> out;
    for (const auto& path : eng::Resources::ListAll("Prefabs", eng::Prefab::ResourceExtensions()))
        if (auto prefab = eng::Resources::Load<eng::Prefab>(path))
            Collect(prefab->root, prefab->root.name, out);
    for (const auto& path : eng::Resources::ListAll("Scenes", {".xml"})) {
        auto file = eng::Resources::Locate(path, {".xml"});
        pugi::xml_document doc;
        // An unreadable scene adds no values here; this walk only collects and reports nothing
        // itself.
        if (!doc.load_file(file.c_str())) continue;
        eng::DocumentReader reader(file.string());
        for (auto n : doc.child("Scene").children()) {
            if (n.type() != pugi::node_element) continue;
            eng::ObjectDesc d;
            if (reader.ReadObject(n, d)) Collect(d, d.name, out);
        }
    }
    return out;
}

TEST(EnumNames, EveryEnumerationFieldHasItsNamesRegistered) {
    for (const eng::TypeInfo* type : eng::TypeRegistry::All())
        for (const auto& f : type->fields) {
            if (f.typeName != "enum") continue;
            EXPECT_NE(eng::TypeRegistry::FindEnum(f.valueType), nullptr)
                << type->name << "." << f.name << ": its enumeration has no names for data to use";
        }
}

TEST(EnumNames, TheShippedContentWritesEnumerationsByName) {
    const auto values = ShippedEnumValues();
    // An empty or tiny list would let the loop below pass without proving anything.
    ASSERT_GT(values.size(), 20u) << "the walk found too few enumeration fields to be looking at the content";
    bool sawEnemyType = false;
    for (const auto& v : values) {
        // Fatal, because the checks below read through this pointer.
        ASSERT_NE(v.names, nullptr) << v.where;
        // Kept apart from the name lookup so that a number gets its own message, with the names to
        // write instead.
        EXPECT_FALSE(IsNumber(v.value))
            << v.where << ": \"" << v.value << "\" is a number; write " << v.names->NameList();
        EXPECT_TRUE(v.names->ValueOf(v.value))
            << v.where << ": \"" << v.value << "\" is not one of " << v.names->NameList();
        // A sample field known to be in the content: seeing it shows that the walk reached real
        // component data.
        sawEnemyType = sawEnemyType || v.where.find("field \"enemyType\"") != std::string::npos;
    }
    EXPECT_TRUE(sawEnemyType);
}

TEST(EnumRegistry, KnowsTheGamesNamesByName) {
    const eng::EnumInfo* enemy = eng::TypeRegistry::FindEnum("ACTEnemyType");
    ASSERT_NE(enemy, nullptr);
    // Values count from 0 here: Boss is the fourth name in the list below and has the value 3.
    EXPECT_EQ(enemy->ValueOf("Boss"), 3);
    EXPECT_EQ(enemy->NameList(), "Enemy_Low, Enemy_Middle, Enemy_Advanced, Boss");
}

} // namespace
