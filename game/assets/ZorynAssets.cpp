/*
 * Fetches the scrambled files of the list into persistent storage, then opens them as bundles and
 * passes their main assets to AssetsHelper. Awake reads the list that Start's CheckAndDownload
 * works through, downloading missing files one after another and starting the loads once
 * assetIndex, the count of stored files, reaches the list size. DownLoad checks bytes before
 * storing them; Load reads the stored copy back and turns to Refetch when it cannot be opened.
 * Update turns the current request, www, into slider and text values. Files stay scrambled on disk
 * and are unscrambled only in memory.
 */
#include "game/assets/ZorynAssets.h"

#include <pugixml.hpp>

#include <cmath>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/web/DownloadCap.h"
#include "engine/web/FileUrl.h"
#include "game/assets/AssetsHelper.h"
#include "game/assets/BuiltInDocs.h"
#include "game/assets/CacheName.h"
#include "game/assets/CipherSettings.h"

namespace {
const auto registration = eng::Register<ZorynAssets>("ZorynAssets").Field("key", &ZorynAssets::key);

constexpr const char* kList = "url";

std::string Percent(float progress) {
    return std::to_string(static_cast<int>(progress * 100)) + "%";
}
} // namespace

ZorynAssets::ZorynAssets() : key(CipherSettings::Key()) {}

void ZorynAssets::Awake() {
    slider = 0;
    ReadAssetList();
}

void ZorynAssets::Start() {
    StartCoroutine(CheckAndDownload());
}

bool ZorynAssets::ReadAssetList() {
    std::string error;
    auto doc = BuiltInDocs::GetXmlDoc(kList, error);
    if (!doc) {
        eng::Log::Error(error);
        return false;
    }
    // Gathered apart from assetInfoList, so one bad name rejects the whole document and leaves the
    // member untouched.
    std::vector<AssetInfo> list;
    for (const pugi::xpath_node& selected : doc->select_nodes("/Infos/Info")) {
        pugi::xml_node node = selected.node();
        AssetInfo info;
        info.url = node.attribute("url").as_string();
        info.assetName = node.attribute("assetName").as_string();
        // The name becomes a file name in AssetPath, so it has to pass before any path is built
        // from it.
        if (std::string why = CacheName::Problem(info.assetName); !why.empty()) {
            eng::Log::Error(std::string("xml/") + kList + ": element \"Info\", attribute \"assetName\": \"" +
                            info.assetName + "\" " + why);
            return false;
        }
        list.push_back(std::move(info));
    }
    // Appends to what is there, so a second call would list the entries twice.
    assetInfoList.insert(assetInfoList.end(), list.begin(), list.end());
    return true;
}

std::filesystem::path ZorynAssets::AssetPath(std::string_view assetName) {
    return eng::Storage::PersistentDataPath() / (std::string(assetName) + ".bytes");
}

std::string ZorynAssets::ResolveAddress(const std::string& url) {
    // An address with a scheme is used as it stands; anything else is taken as a path under the
    // streaming-assets folder.
    if (url.find("://") != std::string::npos) return url;
    return eng::FileUrl::FromPath(eng::Storage::StreamingAssetsPath() / url);
}

// Works on an unscrambled copy, from the cheapest test to the dearest: first the look of a bundle,
// then a full open and Verify, then whether it names a main asset.
std::string ZorynAssets::CheckScrambled(const std::vector<uint8_t>& scrambled,
                                        const std::string& source) const {
    std::vector<uint8_t> plain = Decryption(scrambled);
    if (!eng::AssetBundle::LooksLikeBundle(plain))
        return source + ": does not unscramble into a bundle (" + std::to_string(scrambled.size()) +
               " bytes)";
    std::string error;
    auto bundle = eng::AssetBundle::LoadFromMemory(std::move(plain), source, error);
    if (!bundle || !bundle->Verify(error)) return "does not unscramble into a bundle: " + error;
    if (bundle->mainAssetName().empty()) return source + ": the bundle lists no assets";
    return {};
}

eng::Routine ZorynAssets::CheckAndDownload() {
    DownLoadStart.Raise();
    // A copy, because the routine pauses at each download and the member could change while the
    // loop is iterating.
    const std::vector<AssetInfo> list = assetInfoList;
    for (const AssetInfo& info : list) {
        if (!eng::Storage::Exists(AssetPath(info.assetName)))
            co_await DownLoad(info.url, info.assetName);
        else
            assetIndex += 1;
        // Failed downloads do not count, so with three entries and one failure assetIndex stops at
        // 2 and no load starts.
        if (assetIndex >= static_cast<int>(list.size())) {
            isCompeled = true;
            slider = 1;
            for (const AssetInfo& each : list)
                StartCoroutine(Load(each.assetName));
        }
    }
}

// The strings are taken by value because the routine outlives the call that started it.
eng::Routine ZorynAssets::DownLoad(std::string url, std::string assetName) {
    if (eng::Storage::Exists(AssetPath(assetName))) co_return;
    constexpr uint64_t limit = eng::DownloadCap::kUnstated; // the list states no sizes
    www = eng::WebRequest::Get(ResolveAddress(url), limit);
    // Keeps the request alive here even if www is pointed at another one during the wait.
    std::shared_ptr<eng::WebRequest> request = www;
    // A raw pointer: the local keeps it alive, and a shared one in the awaited temporary
    // is released twice by this compiler. The size is watched here whichever backend runs it.
    co_await eng::WaitUntil(
        [raw = request.get()] { return raw->isDone() || raw->bytesDownloaded() > limit; });
    // Still unfinished means the wait ended on the byte count, so the transfer is cut off.
    if (!request->isDone()) request->Dispose();

    // A stored file is fetched again only when it fails to load, so only a clean download is kept.
    const std::string what = "asset \"" + assetName + "\"";
    bool stored = false;
    // Size is tested first, so an oversized download is reported as such and not as a general
    // failure.
    if (request->tooLarge() || request->bytesDownloaded() > limit) {
        eng::Log::Error(what + ": refused: the download passed " + std::to_string(limit) +
                        " bytes; not stored");
    } else if (!request->succeeded()) {
        eng::Log::Error(what + ": download failed: " + request->error());
    } else if (std::string why = CheckScrambled(request->bytes(), request->url()); !why.empty()) {
        eng::Log::Error(what + ": " + why + "; not stored");
    } else if (!eng::Storage::Exists(AssetPath(assetName))) {
        try {
            const auto& bytes = request->bytes();
            // CheckAndDownload takes a file's mere existence as a finished download, so a
            // half-written one must not be left under this name.
            eng::Storage::WriteFileAtomic(
                AssetPath(assetName),
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            assetIndex += 1;
            stored = true;
        } catch (const eng::StorageError& e) {
            eng::Log::Error(eng::StorageError::FolderMessage(eng::Storage::PersistentDataPath(), e.kind()) +
                            ": " + what + ": " + e.what());
        }
    } else {
        // The file appeared while this download ran; it is kept and counted as stored.
        assetIndex += 1;
        stored = true;
    }
    request->Dispose();
    // Cleared only if www is still this request, so a newer download keeps its progress display.
    if (www == request) www.reset();
    if (!stored) DownLoadFailed.Raise();
}

eng::Routine ZorynAssets::Load(std::string assetName) {
    // One load per name at a time; wwwDict holds the names whose stored file is being read.
    if (wwwDict.count(assetName)) {
        eng::Log::Error("asset \"" + assetName + "\": a load is already running");
        co_return;
    }
    std::shared_ptr<eng::WebRequest> request =
        eng::WebRequest::Get(eng::FileUrl::FromPath(AssetPath(assetName)), eng::DownloadCap::kUnstated);
    wwwDict.emplace(assetName, request);
    // A raw pointer: the local keeps it alive, and a shared one in the awaited temporary
    // is released twice by this compiler.
    co_await eng::WaitUntil([raw = request.get()] { return raw->isDone(); });
    // Has to go before Refetch, which calls Load for the same name and would be turned away by the
    // check above.
    wwwDict.erase(assetName);

    std::string why;
    eng::AnyAsset main;
    if (!request->succeeded()) {
        why = request->error();
    } else {
        std::string error;
        auto bundle = eng::AssetBundle::LoadFromMemory(Decryption(request->bytes()),
                                                       AssetPath(assetName).string(), error);
        if (!bundle) {
            why = "does not unscramble into a bundle: " + error;
        } else {
            // The main asset is taken out before the bundle is unloaded.
            main = bundle->mainAsset();
            if (!main) why = "its main asset does not load: " + bundle->lastError();
            bundle->Unload(false);
        }
    }
    request->Dispose();
    if (!why.empty()) {
        eng::Log::Error("asset \"" + assetName + "\": " + why);
        co_await Refetch(assetName);
        co_return;
    }
    AssetsHelper* helper = AssetsHelper::share();
    if (!helper) {
        eng::Log::Error("asset \"" + assetName + "\": no AssetsHelper to hand it to");
        co_return;
    }
    helper->SaveAssets(assetName, std::move(main));
    // Loads run side by side and may end in any order, so each one compares the helper's count
    // with the list size after saving.
    if (helper->GetAssetListCount() >= static_cast<int>(assetInfoList.size())) DownLoadComplete.Raise();
}

eng::Routine ZorynAssets::Refetch(std::string assetName) {
    // A stored file that does not load is deleted and fetched once more in this run.
    eng::Storage::Remove(AssetPath(assetName));
    // Takes back the count of the deleted file; a successful DownLoad adds it again, so 3 goes to
    // 2 and back to 3.
    assetIndex -= 1;
    // insert reports false for a name already in the set, so a second failure in this run raises
    // DownLoadFailed. This also ends the cycle of Load and Refetch calling each other.
    if (!refetched_.insert(assetName).second) {
        DownLoadFailed.Raise();
        co_return;
    }
    eng::Log::Error("asset \"" + assetName + "\": the stored copy is deleted and fetched again");
    for (const AssetInfo& info : assetInfoList) {
        if (info.assetName != assetName) continue;
        co_await DownLoad(info.url, assetName);
        // DownLoad returns no result, so the file's presence tells whether it worked.
        if (eng::Storage::Exists(AssetPath(assetName))) co_await Load(assetName);
        co_return;
    }
}

void ZorynAssets::Update() {
    // Set once the files are all stored, so this shows complete while the loads may still be
    // running.
    if (isCompeled) {
        m_Progress = "100/100";
        m_Packet = "Complete!!!";
        return;
    }
    DownLoading.Raise();
    if (!www || www->isDone()) return;
    const float progress = www->progress();
    // Below 0.95 the slider eases toward the real progress: from 0.2 toward 0.6 with a 0.1 second
    // frame it moves 0.4 * 0.2, to 0.28. The factor is capped at 1 so a long frame cannot
    // overshoot. From 0.95 on it follows progress directly, which lets it drop back when the next
    // file begins.
    if (slider < 0.95f)
        slider += (progress - slider) * std::fmin(1.0f, 2 * eng::Time::deltaTime());
    else
        slider = progress;
    m_Packet = "packets:" + std::to_string(assetIndex) + "/" + std::to_string(assetInfoList.size());
    m_Progress = Percent(progress);
}

// XOR with the same key undoes itself, so packXor serves both ways; the copy leaves the caller's
// bytes scrambled.
std::vector<uint8_t> ZorynAssets::Decryption(const std::vector<uint8_t>& data) const {
    std::vector<uint8_t> copy = data;
    packXor(copy, static_cast<int>(copy.size()), key);
    return copy;
}

void ZorynAssets::packXor(std::vector<uint8_t>& data, int len, std::string_view key) {
    // An empty key would index nothing; a len past the end would write past it.
    if (key.empty() || len <= 0) return;
    // The cast is sound only after the check above, since a negative len would turn into a huge
    // size.
    const size_t n = std::min(static_cast<size_t>(len), data.size());
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        // The key starts over at its end: with five characters, bytes 0 and 5 both use key[0].
        if (k >= key.size()) k = 0;
        data[i] ^= static_cast<uint8_t>(key[k]);
        k += 1;
    }
}
