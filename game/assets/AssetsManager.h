#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/AssetBundleRequest.h"
#include "engine/core/AnyAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StorageError.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"
#include "game/assets/AssetBundleInfo.h"
#include "game/assets/AssetInfo.h"

// Brings the downloadable bundles into the persistent folder (a version marker and a
// bundle file each), loads every listed asset into a dictionary by name, then opens the
// start menu. One instance for the whole run.
class AssetsManager : public eng::Component {
public:
    enum class State { Start = 0, DownLoad = 1, DownLoadComplete = 2, Load = 3, LoadComplete = 4 };
    enum class SeverType { Local = 0, Vask = 1 };
    // Why the last Init stopped short of the start menu: nothing to report, a download that
    // did not come (offline, server error, not the bundle), the save folder, or a bundle
    // that arrived but does not load.
    enum class StopReason { None = 0, Download = 1, Disk = 2, Damaged = 3 };

    using DLState = eng::Event<>;
    using LoadState = eng::Event<>;
    using ChangeWWW = eng::Event<const std::shared_ptr<eng::WebRequest>&>;

    static AssetsManager* share() { return eng::World::Service<AssetsManager>(); }

    std::vector<AssetBundleInfo> assetbundleInfoList;
    std::vector<AssetBundleInfo> needDownLoadAssetbundleList;
    std::vector<AssetInfo> assetInfoList;
    std::map<std::string, eng::AnyAsset, std::less<>> mAssetDict;
    int needDownLoadCount = 0;
    int neewLoadCount = 0;

    DLState OnDownLoadComplete;
    DLState OnDownLoading; // offered; never raised here
    DLState OutLineNet;    // offered; never raised here
    LoadState loadStart;   // offered; never raised here
    LoadState loadEnd;     // offered; never raised here
    ChangeWWW OnChangeLoadWWW;

    // The requests in flight; the download screen watches them.
    std::shared_ptr<eng::WebRequest> DownLoadWWW;
    std::shared_ptr<eng::WebRequest> LoadWWW;
    std::shared_ptr<eng::AssetBundleRequest> LoadAssetRequest;

    State curState = State::Start;
    SeverType severType = SeverType::Local;

    void Awake() override;
    void Start() override;

    // Reads the manifest; false (logged, lists untouched) when it is missing or malformed.
    bool ReadManifest();
    // Checks versions, downloads what changed, then loads every asset and the start menu.
    eng::Routine Init();
    eng::Routine LoadAssetToDict();
    // Not used by Init: one bundle load request per asset, and everything in one pass.
    eng::Routine LoadAssetToDictAsync();
    void LoadAssetToDictImmediate();

    eng::AnyAsset GetAssetByName(std::string_view assetName) const;
    template <class T> std::shared_ptr<T> GetAssetByName(std::string_view assetName) const {
        return GetAssetByName(assetName).As<T>();
    }

    const std::shared_ptr<eng::WebRequest>& GetDownLoadWWW() const { return DownLoadWWW; }
    const std::shared_ptr<eng::WebRequest>& GetLoadWWW() const { return LoadWWW; }
    const std::shared_ptr<eng::AssetBundleRequest>& loadAssetRequest() const { return LoadAssetRequest; }
    int CompletePackCount() const {
        return static_cast<int>(needDownLoadAssetbundleList.size()) - needDownLoadCount;
    }
    int CompleteLoadPackCount() const { return static_cast<int>(assetInfoList.size()) - neewLoadCount; }

    // Version check: true when the bundle must be downloaded.
    bool useUpdate(const AssetBundleInfo& info) const;
    // Where a bundle is fetched from, by severType.
    std::string SourceAddress(const AssetBundleInfo& info) const;
    // Cache files of a bundle in the persistent folder.
    static std::filesystem::path MarkerPath(std::string_view bundleName);
    static std::filesystem::path BundlePath(std::string_view bundleName);
    // Whether the last LoadAssetToDict stopped on an error.
    bool loadFailed() const { return loadFailed_; }
    // Whether the last Init ended with downloads left (offline or failed): it waits for a retry.
    bool downloadStopped() const { return downloadStopped_; }
    StopReason stopReason() const { return stopReason_; }
    // What to tell the player about the stop, e.g. "Cannot write the save folder: … (read-only)".
    const std::string& stopMessage() const { return stopMessage_; }
    // With StopReason::Disk: what is wrong with the save folder.
    eng::StorageError::Kind diskFault() const { return diskFault_; }
    // The most a bundle's download may bring: its manifest size plus a margin, or a fixed cap.
    static uint64_t DownloadLimit(const AssetBundleInfo& info);
    // Deletes a bundle's cache files, the marker first, so that the next check fetches it.
    static void DropCache(std::string_view bundleName);

private:
    eng::Routine StartUp();
    eng::Routine DownLoad(AssetBundleInfo info);
    bool StoreDownload(const AssetBundleInfo& info, const eng::WebRequest& request);
    // Why a downloaded body is not the bundle; empty when it is.
    std::string CheckDownload(const AssetBundleInfo& info, const eng::WebRequest& request) const;
    bool AddToDict(const AssetInfo& info, const std::shared_ptr<eng::AssetBundle>& bundle);
    // A cached bundle that does not load: logged, deleted, fetched by the next check.
    void CacheFault(const std::string& bundleName, const std::string& why);
    void StopFor(StopReason reason, std::string message);
    void DiskFault(const eng::StorageError& e);

    bool loadFailed_ = false;
    bool cacheFault_ = false;
    bool downloadStopped_ = false;
    StopReason stopReason_ = StopReason::None;
    std::string stopMessage_;
    eng::StorageError::Kind diskFault_ = eng::StorageError::Kind::Other;
};
