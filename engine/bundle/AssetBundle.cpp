/*
 * Opens a zip archive held in memory, checks it and its index, and turns listed entries into
 * assets by name. Loading runs in a fixed order: Open hands data_ to libzip and checks the
 * declared sizes, then ReadIndex fills assets_; a failure at either step yields no bundle. Asset
 * loads go through Find, ReadEntry and, except for raw ones, AssetLoaders, and keep a reference in
 * loaded_. zip_ reads straight from data_, so the buffer must stay unchanged until Unload closes
 * the archive.
 */
#include "engine/bundle/AssetBundle.h"

#include <zip.h>

#include <pugixml.hpp>

#include <set>

#include "engine/bundle/AssetLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/XmlResource.h"

namespace eng {

namespace {
constexpr zip_uint64_t kMaxIndexBytes = 1ull << 20;
constexpr zip_int64_t kMaxEntries = 4096;

// Copies the text before zip_error_fini, which may free the string it points to. The error needs a
// new init before it is used again.
std::string ZipError(zip_error_t* e) {
    std::string s = zip_error_strerror(e);
    zip_error_fini(e);
    return s;
}
} // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file,
                                                       std::string& error) {
    auto bytes = Storage::ReadBytes(file);
    if (!bytes) {
        error = file.string() + ": cannot read the bundle file";
        return nullptr;
    }
    return LoadFromMemory(std::move(*bytes), file.string(), error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string source,
                                                         std::string& error) {
    // make_shared cannot reach the private constructor. A failed step drops this only reference,
    // and the destructor then closes whatever was opened.
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->source_ = std::move(source);
    b->data_ = std::move(bytes);
    if (!b->Open(error) || !b->ReadIndex(error)) return nullptr;
    return b;
}

// Closes the archive before the members go, since libzip still points into data_. The references
// in loaded_ are released with the members.
AssetBundle::~AssetBundle() {
    Unload(false);
}

bool AssetBundle::Open(std::string& error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 leaves ownership of the buffer with data_; libzip neither copies nor frees it.
    zip_source_t* src = zip_source_buffer_create(data_.data(), data_.size(), 0, &ze);
    if (!src) {
        error = source_ + ": not an asset bundle: " + ZipError(&ze);
        return false;
    }
    zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!zip_) {
        // A successful open takes over the source, a failed one does not, so only this path frees
        // it.
        zip_source_free(src);
        error = source_ + ": not an asset bundle: " + ZipError(&ze);
        return false;
    }
    zip_error_fini(&ze);
    return CheckSizes(error);
}

bool AssetBundle::CheckSizes(std::string& error) const {
    // The sizes the archive declares bound what any read of it makes; a bomb declares its
    // whole haul here, and libzip never inflates an entry past its declared size.
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count > kMaxEntries) {
        error = source_ + ": not an asset bundle: " + std::to_string(count) + " entries, more than " +
                std::to_string(kMaxEntries);
        return false;
    }
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            error = source_ + ": entry " + std::to_string(i) + " is damaged";
            return false;
        }
        const std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : std::to_string(i);
        // The index has its own limit of 1 MiB: at 2 MiB it is refused, while any other entry of
        // that size passes.
        const zip_uint64_t limit = name == kIndexEntry ? kMaxIndexBytes : kMaxEntryBytes;
        if (st.size > limit) {
            error = source_ + ": refused: entry \"" + name + "\" unpacks to " + std::to_string(st.size) +
                    " bytes, more than the " + std::to_string(limit) + " allowed (a zip bomb?)";
            return false;
        }
        // The sum cannot wrap: at most 4096 entries of at most 16 MiB come to 64 GiB. Four entries
        // of 16 MiB meet the 64 MiB total exactly and still pass; one byte more does not.
        total += st.size;
        if (total > kMaxUnpackedBytes) {
            error = source_ + ": refused: the bundle unpacks to more than the " +
                    std::to_string(kMaxUnpackedBytes) + " bytes allowed (a zip bomb?)";
            return false;
        }
    }
    return true;
}

bool AssetBundle::LooksLikeBundle(const std::vector<uint8_t>& bytes) {
    // A zip starts with a local file header, or with the end record when it is empty.
    if (bytes.size() < 4 || bytes[0] != 'P' || bytes[1] != 'K') return false;
    return (bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6);
}

// Reads the entries in turn through one 64 KiB buffer, so memory use does not grow with their
// size. It covers entries the index does not list as well.
bool AssetBundle::Verify(std::string& error) const {
    if (!zip_) {
        error = source_ + ": the bundle is unloaded";
        return false;
    }
    std::vector<uint8_t> chunk(64 << 10);
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(zip_, index, 0);
        const std::string name = raw ? raw : std::to_string(i);
        zip_stat_t st;
        zip_stat_init(&st);
        zip_file_t* f = zip_stat_index(zip_, index, 0, &st) == 0 ? zip_fopen_index(zip_, index, 0) : nullptr;
        if (!f) {
            error = source_ + ": entry \"" + name + "\" is damaged: " + zip_strerror(zip_);
            return false;
        }
        zip_uint64_t got = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(f, chunk.data(), chunk.size())) > 0)
            got += static_cast<zip_uint64_t>(n);
        // Closing checks the checksum of what was read.
        const int closed = zip_fclose(f);
        // Three separate signs of damage: a read error, a failed close, and a length that differs
        // from the declared one, such as 900 bytes where 1000 were promised.
        if (n < 0 || closed != 0 || got != st.size) {
            error = source_ + ": entry \"" + name + "\" is damaged";
            return false;
        }
    }
    return true;
}

// Fills name_ and assets_ from the index. Names must be unique, as Find returns the first match,
// and each listed file must exist in the archive, so a bad listing fails when the bundle is opened
// and not when the asset is first asked for.
bool AssetBundle::ReadIndex(std::string& error) {
    const char* first = zip_get_num_entries(zip_, 0) > 0 ? zip_get_name(zip_, 0, 0) : nullptr;
    if (!first || std::string_view(first) != kIndexEntry) {
        error = source_ + ": not an asset bundle: its first entry is not \"" + kIndexEntry + "\"";
        return false;
    }
    auto text = ReadEntry(kIndexEntry, error);
    if (!text) return false;
    const std::string where = source_ + ": entry \"" + kIndexEntry + "\"";
    pugi::xml_document doc;
    if (std::string why;
        !XmlResource::Parse({reinterpret_cast<const char*>(text->data()), text->size()}, doc, why)) {
        error = where + ": " + why;
        return false;
    }
    pugi::xml_node root = doc.child("Bundle");
    if (!root) {
        error = where + ": no root element \"Bundle\"";
        return false;
    }
    name_ = root.attribute("name").as_string();
    std::set<std::string, std::less<>> seen;
    for (pugi::xml_node n : root.children("Asset")) {
        Listed a{n.attribute("name").as_string(), n.attribute("file").as_string()};
        // as_string gives an empty string for an absent attribute, so one test covers missing and
        // empty. When both are bad, the name is the one reported.
        const char* bad = a.name.empty() ? "name" : a.file.empty() ? "file" : nullptr;
        if (bad) {
            error = where + ": element \"Asset\", attribute \"" + bad + "\" is missing or empty";
            return false;
        }
        if (!seen.insert(a.name).second) {
            error = where + ": element \"Asset\", attribute \"name\": \"" + a.name + "\" is listed twice";
            return false;
        }
        if (zip_name_locate(zip_, a.file.c_str(), 0) < 0) {
            error =
                where + ": element \"Asset\", attribute \"file\": no entry \"" + a.file + "\" in the bundle";
            return false;
        }
        assets_.push_back(std::move(a));
    }
    return true;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Listed& a : assets_)
        names.push_back(a.name);
    return names;
}

// The pointer refers into assets_, which does not change after ReadIndex, so it stays valid while
// the bundle lives.
const AssetBundle::Listed* AssetBundle::Find(std::string_view assetName) const {
    for (const Listed& a : assets_)
        if (a.name == assetName) return &a;
    return nullptr;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return Find(assetName) != nullptr;
}

void AssetBundle::Failed(std::string_view assetName, const std::string& why) {
    lastError_ = source_ + ": asset \"" + std::string(assetName) + "\" " + why;
    Log::Error(lastError_);
}

// Goes by the entry's file name, not the asset name, and needs no listing: ReadIndex uses it
// before assets_ is filled. It does not log; the asset loads pass its error on to Failed.
std::optional<std::vector<uint8_t>> AssetBundle::ReadEntry(std::string_view file, std::string& error) const {
    const std::string name(file);
    if (!zip_) {
        error = source_ + ": the bundle is unloaded";
        return std::nullopt;
    }
    zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
        error = source_ + ": no readable entry \"" + name + "\"";
        return std::nullopt;
    }
    if (st.size > kMaxEntryBytes) {
        error = source_ + ": entry \"" + name + "\" is too large (" + std::to_string(st.size) + " bytes)";
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        error = source_ + ": entry \"" + name + "\": " + zip_strerror(zip_);
        return std::nullopt;
    }
    std::vector<uint8_t> out(static_cast<size_t>(st.size));
    zip_uint64_t got = 0;
    // zip_fread may return less than asked, so the loop goes on from got. An end or error before
    // the declared size leaves got short, which fails the test below. An entry of size zero skips
    // the loop and comes back as an empty vector.
    while (got < st.size) {
        zip_int64_t n = zip_fread(f, out.data() + got, st.size - got);
        if (n <= 0) break;
        got += static_cast<zip_uint64_t>(n);
    }
    // The checksum is compared only once a read meets the end of the entry, so one more
    // read must find nothing: an error there is a damaged entry, bytes there a lying size.
    uint8_t past = 0;
    const zip_int64_t tail = got == st.size ? zip_fread(f, &past, 1) : -1;
    const int closed = zip_fclose(f);
    if (got != st.size || tail != 0 || closed != 0) {
        error = source_ + ": entry \"" + name + "\" is damaged";
        return std::nullopt;
    }
    return out;
}

// Skips AssetLoaders, so a listed entry can be fetched as plain bytes whatever its extension.
std::shared_ptr<RawAsset> AssetBundle::LoadRaw(std::string_view assetName) {
    const Listed* a = Find(assetName);
    if (!a) {
        Failed(assetName, "is not in the bundle");
        return nullptr;
    }
    std::string error;
    auto bytes = ReadEntry(a->file, error);
    if (!bytes) {
        Failed(assetName, "cannot be read: " + error);
        return nullptr;
    }
    auto raw = std::make_shared<RawAsset>();
    raw->name = a->name;
    raw->bytes = std::move(*bytes);
    loaded_.emplace_back(raw);
    return raw;
}

// Each successful call reads and loads the entry anew and adds another reference to loaded_; an
// earlier result is not reused.
AnyAsset AssetBundle::LoadAsset(std::string_view assetName) {
    const Listed* a = Find(assetName);
    if (!a) {
        Failed(assetName, "is not in the bundle");
        return {};
    }
    std::string error;
    auto bytes = ReadEntry(a->file, error);
    if (!bytes) {
        Failed(assetName, "cannot be read: " + error);
        return {};
    }
    // The extension keeps its dot: "ui/icon.png" gives ".png".
    const std::string extension = std::filesystem::path(a->file).extension().string();
    AnyAsset asset = AssetLoaders::Load(extension, a->name, std::move(*bytes), error);
    if (!asset) {
        Failed(assetName, "(" + a->file + ") cannot be loaded: " + error);
        return {};
    }
    loaded_.push_back(asset);
    return asset;
}

// An empty list is handled apart, since front() needs an element and there is no asset name for
// Failed to quote.
AnyAsset AssetBundle::mainAsset() {
    if (assets_.empty()) {
        lastError_ = source_ + ": the bundle lists no assets";
        Log::Error(lastError_);
        return {};
    }
    return LoadAsset(assets_.front().name);
}

// May be called again: the second call finds zip_ null. Names stay listed afterwards, but loads
// fail because ReadEntry sees the null zip_. With false, loaded_ keeps its references until a
// later call with true or the end of the bundle.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (zip_) {
        zip_discard(zip_); // read-only: nothing to write back
        zip_ = nullptr;
    }
    // Nothing reads the archive again once it is closed; what was loaded keeps its own bytes.
    std::vector<uint8_t>().swap(data_);
    if (unloadAllLoadedObjects) loaded_.clear();
}

} // namespace eng
