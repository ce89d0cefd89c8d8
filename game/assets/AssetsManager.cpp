/*
 * Turns a built-in XML manifest into loaded assets: it reads the bundle and asset lists, downloads
 * the bundles whose cached version differs, then opens the cached files and stores each asset by
 * name. Start runs StartUp, which reads the manifest and awaits Init; Init awaits DownLoad for
 * each outdated bundle, then LoadAssetToDict, and finally opens the menu scene. The coroutines
 * return no value, so they report through shared members: needDownLoadCount, stopReason_,
 * loadFailed_ and cacheFault_ decide whether Init goes on, repeats or stops. A bundle counts as
 * cached only while both its file and its version marker exist.
 */
#include "game/assets/AssetsManager.h"

#include <pugixml.hpp>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/EventLog.h"
#include "engine/core/FieldParse.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/StorageError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/web/DownloadCap.h"
#include "engine/web/FileUrl.h"
#include "engine/web/Network.h"
#include "game/assets/BuiltInDocs.h"
#include "game/assets/CacheName.h"
#include "game/common/GameSetting.h"

namespace {
const auto severNames = eng::RegisterEnum<AssetsManager::SeverType>("AssetsManager.SeverType")
                            .Value("Local", AssetsManager::SeverType::Local)
                            .Value("Vask", AssetsManager::SeverType::Vask);
const auto registration =
    eng::Register<AssetsManager>("AssetsManager").Field("severType", &AssetsManager::severType);

constexpr const char* kManifest = "AssetBundles";
constexpr const char* kBundleExtension = ".assetbundle";

void RecordDownload(const std::string& bundle, const char* state) {
    eng::EventLog::Record("download", {{"bundle", bundle}, {"state", state}});
}

// The first bytes of a body, printable, for a message about what came instead of a bundle.
std::string Preview(const std::vector<uint8_t>& bytes) {
    std::string out;
    // At most 24 bytes are shown, and any byte outside 0x20 to 0x7e becomes a dot, so a binary
    // body puts no control characters into the log.
    for (size_t i = 0; i < bytes.size() && i < 24; ++i)
        out += bytes[i] >= 0x20 && bytes[i] < 0x7f ? static_cast<char>(bytes[i]) : '.';
    return out;
}
} // namespace

void AssetsManager::Awake() {
    eng::World::Get().DontDestroyOnLoad(&gameObject());
}

void AssetsManager::Start() {
    StartCoroutine(StartUp());
}

eng::Routine AssetsManager::StartUp() {
    // Without a manifest Init never runs, so there is neither a download nor a scene change.
    if (!ReadManifest()) co_return;
    co_await eng::NextFrame{};
    co_await Init();
}

bool AssetsManager::ReadManifest() {
    std::string error;
    auto doc = BuiltInDocs::GetXmlDoc(kManifest, error);
    if (!doc) {
        eng::Log::Error(error);
        return false;
    }
    const std::string where = std::string("xml/") + kManifest;
    std::vector<AssetBundleInfo> bundles;
    std::vector<AssetInfo> assets;
    for (const pugi::xpath_node& selected : doc->select_nodes("/Infos/bundle")) {
        pugi::xml_node node = selected.node();
        // as_string gives an empty string for a missing attribute, so an absent size and an empty
        // one are treated alike.
        AssetBundleInfo info{node.attribute("bundleName").as_string(), node.attribute("url").as_string(),
                             node.attribute("version").as_string(), node.attribute("size").as_string()};
        // The name becomes a file name in the save folder through MarkerPath and BundlePath, so it
        // is checked before any path is built from it. One bad name rejects the whole manifest.
        if (std::string why = CacheName::Problem(info.bundleName); !why.empty()) {
            eng::Log::Error(where + ": element \"bundle\", attribute \"bundleName\": \"" + info.bundleName +
                            "\" " + why);
            return false;
        }
        // A size that does not read only loosens the cap to the fixed one; the bundle still comes.
        if (!info.size.empty() && !eng::DownloadCap::ParseSize(info.size))
            eng::Log::Error(where + ": bundle \"" + info.bundleName +
                            "\", element \"bundle\", attribute \"size\": \"" + info.size +
                            "\" is not a size such as \"7.3 MB\"; the download is capped at " +
                            std::to_string(eng::DownloadCap::kUnstated) + " bytes");
        for (pugi::xml_node a : node.children("asset")) {
            // The address and version come from the enclosing bundle, so info must stay whole
            // until all its assets are read; it is moved away only after this loop.
            AssetInfo asset{info.url, a.attribute("assetName").as_string(), info.bundleName, info.version};
            if (std::string why = CacheName::Problem(asset.assetName); !why.empty()) {
                eng::Log::Error(where + ": bundle \"" + info.bundleName +
                                "\", element \"asset\", attribute \"assetName\": \"" + asset.assetName +
                                "\" " + why);
                return false;
            }
            assets.push_back(std::move(asset));
        }
        bundles.push_back(std::move(info));
    }
    // The member lists grow only after the whole document has passed, so a bad element near the
    // end leaves them as they were. They are appended to, not replaced.
    assetbundleInfoList.insert(assetbundleInfoList.end(), bundles.begin(), bundles.end());
    assetInfoList.insert(assetInfoList.end(), assets.begin(), assets.end());
    return true;
}

// For a bundle named "street" the marker is the file "street" and the bundle is
// "street.assetbundle", both in the same folder.
std::filesystem::path AssetsManager::MarkerPath(std::string_view bundleName) {
    return eng::Storage::PersistentDataPath() / std::string(bundleName);
}

std::filesystem::path AssetsManager::BundlePath(std::string_view bundleName) {
    return eng::Storage::PersistentDataPath() / (std::string(bundleName) + kBundleExtension);
}

uint64_t AssetsManager::DownloadLimit(const AssetBundleInfo& info) {
    // A size that is absent and one that does not parse both reach For without a value, which
    // selects the fixed cap.
    return eng::DownloadCap::For(info.size.empty() ? std::nullopt : eng::DownloadCap::ParseSize(info.size));
}

void AssetsManager::DropCache(std::string_view bundleName) {
    eng::Storage::Remove(MarkerPath(bundleName));
    eng::Storage::Remove(BundlePath(bundleName));
}

bool AssetsManager::useUpdate(const AssetBundleInfo& info) const {
    if (!eng::Storage::Exists(BundlePath(info.bundleName)) ||
        !eng::Storage::Exists(MarkerPath(info.bundleName)))
        return true;
    auto marker = eng::Storage::ReadFile(MarkerPath(info.bundleName));
    if (!marker) return true;
    // Only the first line counts, and a trailing carriage return is dropped, so a marker holding
    // "1.2" with either line ending matches version "1.2". The comparison is for equality, not
    // order: an older version in the manifest also causes a download.
    std::string line = marker->substr(0, marker->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return info.version != line;
}

std::string AssetsManager::SourceAddress(const AssetBundleInfo& info) const {
    const std::string file = info.bundleName + kBundleExtension;
    // For Local the manifest's address plays no part; the file name is built from the bundle name
    // alone.
    if (severType == SeverType::Local) {
#ifdef __ANDROID__
        // Here the folder's text is used as it stands, without a conversion to a file address.
        return eng::Storage::StreamingAssetsPath().string() + "/" + file;
#else
        return eng::FileUrl::FromPath(eng::Storage::StreamingAssetsPath() / file);
#endif
    }
    // An address without a scheme names a file shipped in the streaming-assets folder.
    if (info.url.find("://") == std::string::npos)
        return eng::FileUrl::FromPath(eng::Storage::StreamingAssetsPath() / info.url);
    return info.url;
}

// Sets the flag, reason and message together, as Init clears them together, so a retry does not
// begin with an old message. diskFault_ is not cleared there and has meaning only while the reason
// is Disk.
void AssetsManager::StopFor(StopReason reason, std::string message) {
    downloadStopped_ = true;
    stopReason_ = reason;
    stopMessage_ = std::move(message);
}

void AssetsManager::DiskFault(const eng::StorageError& e) {
    const std::filesystem::path& folder = eng::Storage::PersistentDataPath();
    // Must run first, because the log line and the event below both read stopMessage_.
    StopFor(StopReason::Disk, eng::StorageError::FolderMessage(folder, e.kind()));
    diskFault_ = e.kind();
    eng::Log::Error(stopMessage_ + ": " + e.what());
    eng::EventLog::Record("download", {{"bundle", ""}, {"state", "disk"}, {"error", stopMessage_}});
}

// Only the break out of the loop leads to the menu; every co_return leaves the current scene in
// place. A later call starts over with the version check, so bundles already stored are not
// fetched again.
eng::Routine AssetsManager::Init() {
    downloadStopped_ = false;
    stopReason_ = StopReason::None;
    stopMessage_.clear();
    // A cached bundle that fails to load is deleted and this runs once more to fetch it.
    for (int pass = 0;; ++pass) {
        needDownLoadCount = 0;
        needDownLoadAssetbundleList.clear();
        curState = State::DownLoad;
        for (const AssetBundleInfo& info : assetbundleInfoList)
            if (useUpdate(info)) needDownLoadAssetbundleList.push_back(info);
        needDownLoadCount = static_cast<int>(needDownLoadAssetbundleList.size());

        // One look at the save folder before any download, so that a full or read-only disk
        // is one message, not one per bundle.
        if (needDownLoadCount > 0 && eng::Network::IsReachable()) {
            // This is reached only with something to fetch and a reachable network, so a player
            // who is offline is told about the download and not about the disk.
            if (auto problem = eng::Storage::CheckWritable(eng::Storage::PersistentDataPath())) {
                DiskFault(*problem);
                co_return;
            }
        }
        // The loop walks a copy, because each DownLoad can suspend and the public list could
        // change while info refers into it.
        const std::vector<AssetBundleInfo> toFetch = needDownLoadAssetbundleList;
        for (const AssetBundleInfo& info : toFetch) {
            co_await DownLoad(info);
            if (stopReason_ == StopReason::Disk) break; // the next would fail the same way
        }
        // Whatever failed stays counted; the download screen offers the retry.
        if (needDownLoadCount > 0) {
            // With three bundles due and one failed, the count is 1 here. A disk fault has already
            // set its own reason and message, which must not be overwritten.
            if (stopReason_ == StopReason::None)
                StopFor(StopReason::Download, "The street's content could not be fetched.");
            co_return;
        }

        co_await LoadAssetToDict();
        // The flags belong to the load just awaited, which resets both on entry.
        if (!loadFailed_) break;
        if (!cacheFault_) co_return; // the manifest itself is wrong: nothing to fetch
        // After a cache fault in pass 0 the loop repeats, and useUpdate finds the deleted files
        // missing. A cache fault in pass 1 ends the run even if it concerns another bundle, so a
        // server that keeps sending a bad bundle cannot cause endless downloads.
        if (pass > 0) {
            // Fetched anew and still not loading: the retry may find the server mended.
            curState = State::DownLoad;
            StopFor(StopReason::Damaged, "The street's content arrived damaged.");
            co_return;
        }
    }
    GameSetting::LoadSceneOnLoading(GameSetting::level_mainMenu);
}

// Takes info by value so that the copy lives in the coroutine's frame across the wait. Failure is
// signalled only by leaving needDownLoadCount as it was.
eng::Routine AssetsManager::DownLoad(AssetBundleInfo info) {
    if (!eng::Network::IsReachable()) {
        RecordDownload(info.bundleName, "offline");
        co_return;
    }
    const uint64_t limit = DownloadLimit(info);
    DownLoadWWW = eng::WebRequest::Get(SourceAddress(info), limit);
    RecordDownload(info.bundleName, "start");
    std::shared_ptr<eng::WebRequest> request = DownLoadWWW;
    // A raw pointer: the local keeps it alive, and a shared one in the awaited temporary
    // is released twice by this compiler. The size is watched here too, whichever backend
    // runs the transfer.
    co_await eng::WaitUntil(
        [raw = request.get(), limit] { return raw->isDone() || raw->bytesDownloaded() > limit; });
    // Still not done means that the wait ended on the size, so the transfer is dropped before the
    // result is examined.
    if (!request->isDone()) request->Dispose();

    if (StoreDownload(info, *request)) {
        needDownLoadCount -= 1;
        if (needDownLoadCount <= 0) curState = State::DownLoadComplete;
        RecordDownload(info.bundleName, "done");
    } else {
        RecordDownload(info.bundleName, "failed");
    }
    request->Dispose();
    // Cleared only if it still holds this request, so a newer one that took its place during the
    // wait is kept.
    if (DownLoadWWW == request) DownLoadWWW.reset();
}

std::string AssetsManager::CheckDownload(const AssetBundleInfo& info, const eng::WebRequest& request) const {
    const uint64_t limit = DownloadLimit(info);
    // Size is tested before success, so a transfer dropped for its length is reported with the
    // limit and not as a general failure.
    if (request.tooLarge() || request.bytesDownloaded() > limit)
        return "refused: the download passed " + std::to_string(limit) + " bytes, the most its size \"" +
               info.size + "\" allows";
    if (!request.succeeded()) return "download failed: " + request.error();
    const std::vector<uint8_t>& bytes = request.bytes();
    // A portal's sign-in page or an error page served as 200 is caught before it is parsed.
    if (!eng::AssetBundle::LooksLikeBundle(bytes))
        return request.url() + ": not an asset bundle: " + std::to_string(bytes.size()) +
               " bytes beginning \"" + Preview(bytes) + "\"";
    std::string error;
    // This opened copy serves only the checks and is then released; LoadAssetToDict reads the
    // stored file again later.
    auto bundle = eng::AssetBundle::LoadFromMemory(bytes, request.url(), error);
    if (!bundle) return error;
    if (!bundle->Verify(error)) return error;
    // A bundle that lacks even one asset listed for it is refused here, before it can replace a
    // cached copy.
    for (const AssetInfo& asset : assetInfoList)
        if (asset.bundleName == info.bundleName && !bundle->Contains(asset.assetName))
            return request.url() + ": asset \"" + asset.assetName + "\" is not in the bundle";
    return {};
}

bool AssetsManager::StoreDownload(const AssetBundleInfo& info, const eng::WebRequest& request) {
    const std::string what = "bundle \"" + info.bundleName + "\"";
    // Every check comes before the first file is touched, so a refused body leaves the existing
    // marker and bundle in place.
    if (std::string why = CheckDownload(info, request); !why.empty()) {
        eng::Log::Error(what + ": " + why + "; not stored");
        return false;
    }
    // The marker goes first and comes back last, so an interrupted write is downloaded again.
    try {
        eng::Storage::Remove(MarkerPath(info.bundleName));
        const auto& bytes = request.bytes();
        eng::Storage::WriteFileAtomic(
            BundlePath(info.bundleName),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // useUpdate reads this line back and cuts it at the newline.
        eng::Storage::WriteFileAtomic(MarkerPath(info.bundleName), info.version + "\n");
    } catch (const eng::StorageError& e) {
        // Both files go, so no marker can vouch for a bundle that was not fully stored. DiskFault
        // then sets the reason that makes Init leave its download loop.
        DropCache(info.bundleName);
        DiskFault(e);
        return false;
    }
    return true;
}

void AssetsManager::CacheFault(const std::string& bundleName, const std::string& why) {
    eng::Log::Error("bundle \"" + bundleName + "\": the cached copy does not load (" + why +
                    "); it is deleted and fetched again");
    DropCache(bundleName);
    RecordDownload(bundleName, "purged");
    // Tells Init that another download may help, unlike a fault in the manifest.
    cacheFault_ = true;
}

bool AssetsManager::AddToDict(const AssetInfo& info, const std::shared_ptr<eng::AssetBundle>& bundle) {
    const std::string what = "bundle \"" + info.bundleName + "\", asset \"" + info.assetName + "\"";
    // The duplicate test comes before the null test, so callers can pass a null bundle just to
    // have a duplicate logged. A null bundle with a new name returns false without a message.
    if (mAssetDict.count(info.assetName)) {
        eng::Log::Error(std::string("xml/") + kManifest + ": " + what + ": the name is already loaded");
        return false;
    }
    if (!bundle) return false;
    // A failure is the bundle's to log; the caller deals with the cache file.
    eng::AnyAsset asset = bundle->LoadAsset(info.assetName);
    if (!asset) return false;
    mAssetDict.emplace(info.assetName, std::move(asset));
    return true;
}

// Loads the assets in manifest order and carries an open bundle over to the next asset when both
// share it. For a1 and a2 in bundle A, then b1 in B, A is read for a1, kept for a2 and unloaded
// before B is requested. The order a1, b1, a2 would read A twice, so a bundle's assets should stay
// side by side in the list.
eng::Routine AssetsManager::LoadAssetToDict() {
    loadFailed_ = false;
    cacheFault_ = false;
    curState = State::Load;
    neewLoadCount = static_cast<int>(assetInfoList.size());
    // info refers into this copy across the waits, so changes to the member list cannot invalidate
    // it.
    const std::vector<AssetInfo> assets = assetInfoList;
    // What this pass added, taken back if a cache file turns out bad so the next pass can
    // add it again.
    std::vector<std::string> added;
    // The bundle the asset before came from, kept open while the next asset is in it too:
    // the music bundle is megabytes, read and opened once rather than once a piece.
    std::shared_ptr<eng::AssetBundle> open;
    for (size_t i = 0; i < assets.size(); ++i) {
        const AssetInfo& info = assets[i];
        std::shared_ptr<eng::WebRequest> request;
        if (open) {
            co_await eng::NextFrame{}; // one asset a frame, as when each is read
        } else {
            // The ceiling stands only if no listed bundle has this name; otherwise that bundle's
            // own limit replaces it.
            uint64_t limit = eng::DownloadCap::kCeiling;
            for (const AssetBundleInfo& b : assetbundleInfoList)
                if (b.bundleName == info.bundleName) limit = DownloadLimit(b);
            LoadWWW = eng::WebRequest::Get(eng::FileUrl::FromPath(BundlePath(info.bundleName)), limit);
            request = LoadWWW;
            OnChangeLoadWWW.Raise(request);
            // A raw pointer: the local keeps it alive, and a shared one in the awaited
            // temporary is released twice by this compiler.
            co_await eng::WaitUntil([raw = request.get()] { return raw->isDone(); });
        }

        // Counted before the outcome is known, so with five assets CompleteLoadPackCount gives 1
        // while the first is being opened, even if it then fails.
        neewLoadCount -= 1;
        std::string error;
        // The move leaves open null, so unless the bundle is handed on again below, the next turn
        // reads a file.
        std::shared_ptr<eng::AssetBundle> bundle = std::move(open);
        const bool listedTwice = mAssetDict.count(info.assetName) > 0;
        if (listedTwice) {
            AddToDict(info, nullptr); // logs the manifest's fault
        } else if (!bundle) {
            // Not still open from the asset before: read it.
            if (!request->succeeded())
                error = request->error();
            else
                bundle = eng::AssetBundle::LoadFromMemory(request->TakeBytes(),
                                                          BundlePath(info.bundleName).string(), error);
        }
        const bool ok = !listedTwice && bundle && AddToDict(info, bundle);
        if (bundle && !ok) error = bundle->lastError();
        // The bundle is either handed on to the next asset or unloaded now. On failure it is
        // therefore unloaded before CacheFault deletes its file.
        if (ok && i + 1 < assets.size() && assets[i + 1].bundleName == info.bundleName)
            open = std::move(bundle);
        else if (bundle)
            bundle->Unload(false);
        if (request) {
            request->Dispose();
            if (LoadWWW == request) LoadWWW.reset();
        }
        if (!ok) {
            loadFailed_ = true;
            // A name listed twice is no fault of the cache, so the files stay and cacheFault_
            // remains false, which makes Init give up. Otherwise, if the fourth asset fails, the
            // first three are erased; left in place, the first would count as a duplicate when the
            // next pass starts over.
            if (!listedTwice) {
                CacheFault(info.bundleName, error);
                for (const std::string& name : added)
                    mAssetDict.erase(name);
            }
            co_return;
        }
        added.push_back(info.assetName);
        eng::EventLog::Record("download",
                              {{"bundle", info.bundleName}, {"asset", info.assetName}, {"state", "loaded"}});
        // With an empty asset list the loop never runs, so the event is not raised; loadFailed_
        // stays false and Init still goes on to the menu.
        if (i + 1 == assets.size()) {
            curState = State::LoadComplete;
            OnDownLoadComplete.Raise();
        }
    }
}

// Opens the bundle file anew for each asset and publishes a fresh request object each time, so a
// watcher sees one request per asset. Unlike the other two loaders it raises no event at the end.
eng::Routine AssetsManager::LoadAssetToDictAsync() {
    loadFailed_ = false;
    curState = State::Load;
    neewLoadCount = static_cast<int>(assetInfoList.size());
    const std::vector<AssetInfo> assets = assetInfoList;
    for (size_t i = 0; i < assets.size(); ++i) {
        const AssetInfo& info = assets[i];
        LoadAssetRequest = std::make_shared<eng::AssetBundleRequest>();
        std::shared_ptr<eng::AssetBundleRequest> request = LoadAssetRequest;
        request->file = BundlePath(info.bundleName);
        // The request already carries its file during this frame, so a watcher can see it pending.
        // The read after it is a single blocking call, so progress goes to 1 in one step.
        co_await eng::NextFrame{};
        request->assetBundle = eng::AssetBundle::LoadFromFile(request->file, request->error);
        request->progress = 1;
        request->isDone = true;

        neewLoadCount -= 1;
        const bool listedTwice = mAssetDict.count(info.assetName) > 0;
        const bool added = !listedTwice && request->assetBundle && AddToDict(info, request->assetBundle);
        // The bundle's error is copied into the request before the bundle is unloaded.
        if (request->assetBundle && !added) request->error = request->assetBundle->lastError();
        if (request->assetBundle) request->assetBundle->Unload(false);
        if (!added) {
            if (listedTwice)
                AddToDict(info, nullptr);
            else
                CacheFault(info.bundleName, request->error);
            loadFailed_ = true;
            co_return;
        }
        if (i + 1 == assets.size()) curState = State::LoadComplete;
    }
}

// Handles the whole list in one call without yielding, so no frame runs until it returns. Each
// asset opens its bundle again: three assets in one bundle mean three reads. It walks the member
// list directly because it never suspends.
void AssetsManager::LoadAssetToDictImmediate() {
    loadFailed_ = false;
    curState = State::Load;
    neewLoadCount = static_cast<int>(assetInfoList.size());
    for (size_t i = 0; i < assetInfoList.size(); ++i) {
        const AssetInfo& info = assetInfoList[i];
        std::string error;
        auto bundle = eng::AssetBundle::LoadFromFile(BundlePath(info.bundleName), error);
        neewLoadCount -= 1;
        const bool listedTwice = mAssetDict.count(info.assetName) > 0;
        const bool added = !listedTwice && bundle && AddToDict(info, bundle);
        if (bundle && !added) error = bundle->lastError();
        if (bundle) bundle->Unload(false);
        // As in the other loaders, a duplicate name is only logged, while any other failure
        // deletes the cached bundle; either way the rest of the list is not loaded.
        if (!added) {
            if (listedTwice)
                AddToDict(info, nullptr);
            else
                CacheFault(info.bundleName, error);
            loadFailed_ = true;
            return;
        }
        if (i + 1 == assetInfoList.size()) {
            curState = State::LoadComplete;
            OnDownLoadComplete.Raise();
        }
    }
}

// The search uses the asset name alone, whatever bundle it came from, so names must be unique
// across all bundles. A miss returns an empty asset without logging.
eng::AnyAsset AssetsManager::GetAssetByName(std::string_view assetName) const {
    auto it = mAssetDict.find(assetName);
    return it == mAssetDict.end() ? eng::AnyAsset{} : it->second;
}
