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
#include "engine/web/Network.h"
#include "game/assets/BuiltInDocs.h"
#include "game/assets/CacheName.h"
#include "game/flow/GameSetting.h"

void ParseField(std::string_view text, AssetsManager::SeverType& out, eng::LoadContext& ctx) {
    const std::string_view t = eng::detail::Trim(text);
    if (t == "Local") {
        out = AssetsManager::SeverType::Local;
        return;
    }
    if (t == "Vask") {
        out = AssetsManager::SeverType::Vask;
        return;
    }
    int v = static_cast<int>(out);
    eng::ParseField(t, v, ctx);
    if (v < 0 || v > 1) return ctx.Fail("severType must be Local or Vask");
    out = static_cast<AssetsManager::SeverType>(v);
}

namespace {
const auto registration =
    eng::Register<AssetsManager>("AssetsManager").Field("severType", &AssetsManager::severType);

constexpr const char* kManifest = "AssetBundles";
constexpr const char* kBundleExtension = ".assetbundle";

void RecordDownload(const std::string& bundle, const char* state) {
    eng::EventLog::Record("download", {{"bundle", bundle}, {"state", state}});
}

std::string FileUrl(const std::filesystem::path& folder, const std::string& file) {
    return "file://" + folder.string() + "/" + file;
}
} // namespace

void AssetsManager::Awake() {
    _share = this;
    eng::World::Get().DontDestroyOnLoad(&gameObject());
}

void AssetsManager::Start() {
    StartCoroutine(StartUp());
}

eng::Routine AssetsManager::StartUp() {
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
        AssetBundleInfo info{node.attribute("bundleName").as_string(), node.attribute("url").as_string(),
                             node.attribute("version").as_string(), node.attribute("size").as_string()};
        if (std::string why = CacheName::Problem(info.bundleName); !why.empty()) {
            eng::Log::Error(where + ": element \"bundle\", attribute \"bundleName\": \"" + info.bundleName +
                            "\" " + why);
            return false;
        }
        for (pugi::xml_node a : node.children("asset")) {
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
    assetbundleInfoList.insert(assetbundleInfoList.end(), bundles.begin(), bundles.end());
    assetInfoList.insert(assetInfoList.end(), assets.begin(), assets.end());
    return true;
}

std::filesystem::path AssetsManager::MarkerPath(std::string_view bundleName) {
    return eng::Storage::PersistentDataPath() / std::string(bundleName);
}

std::filesystem::path AssetsManager::BundlePath(std::string_view bundleName) {
    return eng::Storage::PersistentDataPath() / (std::string(bundleName) + kBundleExtension);
}

bool AssetsManager::useUpdate(const AssetBundleInfo& info) const {
    if (!eng::Storage::Exists(BundlePath(info.bundleName)) ||
        !eng::Storage::Exists(MarkerPath(info.bundleName)))
        return true;
    auto marker = eng::Storage::ReadFile(MarkerPath(info.bundleName));
    if (!marker) return true;
    std::string line = marker->substr(0, marker->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return info.version != line;
}

std::string AssetsManager::SourceAddress(const AssetBundleInfo& info) const {
    const std::string file = info.bundleName + kBundleExtension;
    if (severType == SeverType::Local) {
#ifdef __ANDROID__
        return eng::Storage::StreamingAssetsPath().string() + "/" + file;
#else
        return FileUrl(eng::Storage::StreamingAssetsPath(), file);
#endif
    }
    // An address without a scheme names a file shipped in the streaming-assets folder.
    if (info.url.find("://") == std::string::npos)
        return FileUrl(eng::Storage::StreamingAssetsPath(), info.url);
    return info.url;
}

eng::Routine AssetsManager::Init() {
    downloadStopped_ = false;
    needDownLoadCount = 0;
    needDownLoadAssetbundleList.clear();
    curState = State::DownLoad;
    for (const AssetBundleInfo& info : assetbundleInfoList)
        if (useUpdate(info)) needDownLoadAssetbundleList.push_back(info);
    needDownLoadCount = static_cast<int>(needDownLoadAssetbundleList.size());

    const std::vector<AssetBundleInfo> toFetch = needDownLoadAssetbundleList;
    for (const AssetBundleInfo& info : toFetch)
        co_await DownLoad(info);
    // Whatever failed stays counted; the download screen offers the retry.
    if (needDownLoadCount > 0) {
        downloadStopped_ = true;
        co_return;
    }

    co_await LoadAssetToDict();
    if (loadFailed_) co_return;
    GameSetting::LoadSceneOnLoading(GameSetting::level_mainMenu);
}

eng::Routine AssetsManager::DownLoad(AssetBundleInfo info) {
    if (!eng::Network::IsReachable()) {
        RecordDownload(info.bundleName, "offline");
        co_return;
    }
    DownLoadWWW = eng::WebRequest::Get(SourceAddress(info));
    RecordDownload(info.bundleName, "start");
    std::shared_ptr<eng::WebRequest> request = DownLoadWWW;
    // A raw pointer: the local keeps it alive, and a shared one in the awaited temporary
    // is released twice by this compiler.
    co_await eng::WaitUntil([raw = request.get()] { return raw->isDone(); });

    if (StoreDownload(info, *request)) {
        needDownLoadCount -= 1;
        if (needDownLoadCount <= 0) curState = State::DownLoadComplete;
        RecordDownload(info.bundleName, "done");
    } else {
        RecordDownload(info.bundleName, "failed");
    }
    request->Dispose();
    if (DownLoadWWW == request) DownLoadWWW.reset();
}

bool AssetsManager::StoreDownload(const AssetBundleInfo& info, const eng::WebRequest& request) {
    const std::string what = "bundle \"" + info.bundleName + "\"";
    if (!request.succeeded()) {
        eng::Log::Error(what + ": download failed: " + request.error());
        return false;
    }
    std::string error;
    auto bundle = eng::AssetBundle::LoadFromMemory(request.bytes(), request.url(), error);
    if (!bundle) {
        eng::Log::Error(what + ": " + error);
        return false;
    }
    bundle->Unload(true);
    // The marker goes first and comes back last, so an interrupted write is downloaded again.
    try {
        eng::Storage::Remove(MarkerPath(info.bundleName));
        const auto& bytes = request.bytes();
        eng::Storage::WriteFileAtomic(
            BundlePath(info.bundleName),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        eng::Storage::WriteFileAtomic(MarkerPath(info.bundleName), info.version + "\n");
    } catch (const eng::StorageError& e) {
        eng::Storage::Remove(MarkerPath(info.bundleName));
        eng::Log::Error(what + ": cannot cache the download: " + e.what());
        return false;
    }
    return true;
}

bool AssetsManager::AddToDict(const AssetInfo& info, const std::shared_ptr<eng::AssetBundle>& bundle) {
    const std::string what = "bundle \"" + info.bundleName + "\", asset \"" + info.assetName + "\"";
    if (mAssetDict.count(info.assetName)) {
        eng::Log::Error(std::string("xml/") + kManifest + ": " + what + ": the name is already loaded");
        return false;
    }
    eng::AnyAsset asset = bundle->LoadAsset(info.assetName);
    if (!asset) {
        eng::Log::Error(what + ": not loaded: " + bundle->lastError());
        return false;
    }
    mAssetDict.emplace(info.assetName, std::move(asset));
    return true;
}

eng::Routine AssetsManager::LoadAssetToDict() {
    loadFailed_ = false;
    curState = State::Load;
    neewLoadCount = static_cast<int>(assetInfoList.size());
    const std::vector<AssetInfo> assets = assetInfoList;
    for (size_t i = 0; i < assets.size(); ++i) {
        const AssetInfo& info = assets[i];
        LoadWWW = eng::WebRequest::Get("file:///" + eng::Storage::PersistentDataPath().string() + "/" +
                                       info.bundleName + kBundleExtension);
        std::shared_ptr<eng::WebRequest> request = LoadWWW;
        OnChangeLoadWWW.Raise(request);
        // A raw pointer: the local keeps it alive, and a shared one in the awaited temporary
        // is released twice by this compiler.
        co_await eng::WaitUntil([raw = request.get()] { return raw->isDone(); });

        neewLoadCount -= 1;
        std::string error;
        std::shared_ptr<eng::AssetBundle> bundle;
        if (!request->succeeded())
            error = request->error();
        else
            bundle = eng::AssetBundle::LoadFromMemory(request->bytes(), BundlePath(info.bundleName).string(),
                                                      error);
        const bool added = bundle && AddToDict(info, bundle);
        if (bundle) bundle->Unload(false);
        request->Dispose();
        if (LoadWWW == request) LoadWWW.reset();
        if (!added) {
            if (!error.empty()) eng::Log::Error("bundle \"" + info.bundleName + "\": " + error);
            loadFailed_ = true;
            co_return;
        }
        eng::EventLog::Record("download",
                              {{"bundle", info.bundleName}, {"asset", info.assetName}, {"state", "loaded"}});
        if (i + 1 == assets.size()) {
            curState = State::LoadComplete;
            OnDownLoadComplete.Raise();
        }
    }
}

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
        co_await eng::NextFrame{};
        request->assetBundle = eng::AssetBundle::LoadFromFile(request->file, request->error);
        request->progress = 1;
        request->isDone = true;

        neewLoadCount -= 1;
        const bool added = request->assetBundle && AddToDict(info, request->assetBundle);
        if (request->assetBundle) request->assetBundle->Unload(false);
        if (!added) {
            if (!request->error.empty())
                eng::Log::Error("bundle \"" + info.bundleName + "\": " + request->error);
            loadFailed_ = true;
            co_return;
        }
        if (i + 1 == assets.size()) curState = State::LoadComplete;
    }
}

void AssetsManager::LoadAssetToDictImmediate() {
    loadFailed_ = false;
    curState = State::Load;
    neewLoadCount = static_cast<int>(assetInfoList.size());
    for (size_t i = 0; i < assetInfoList.size(); ++i) {
        const AssetInfo& info = assetInfoList[i];
        std::string error;
        auto bundle = eng::AssetBundle::LoadFromFile(BundlePath(info.bundleName), error);
        neewLoadCount -= 1;
        const bool added = bundle && AddToDict(info, bundle);
        if (bundle) bundle->Unload(false);
        if (!added) {
            if (!error.empty()) eng::Log::Error("bundle \"" + info.bundleName + "\": " + error);
            loadFailed_ = true;
            return;
        }
        if (i + 1 == assetInfoList.size()) {
            curState = State::LoadComplete;
            OnDownLoadComplete.Raise();
        }
    }
}

eng::AnyAsset AssetsManager::GetAssetByName(std::string_view assetName) const {
    auto it = mAssetDict.find(assetName);
    return it == mAssetDict.end() ? eng::AnyAsset{} : it->second;
}
