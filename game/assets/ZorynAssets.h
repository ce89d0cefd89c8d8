#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"
#include "game/assets/AssetInfo.h"

// The second loader: downloads the scrambled asset files named in "url" once, then
// unscrambles each, opens it as a bundle and hands its main asset to AssetsHelper.
class ZorynAssets : public eng::Component {
public:
    using DownLoadState = eng::Event<>;

    static ZorynAssets* share() { return eng::World::Service<ZorynAssets>(); }

    DownLoadState DownLoadStart;
    DownLoadState DownLoading;
    DownLoadState DownLoadComplete;
    // A download that did not come (or did not unscramble), so a screen can offer a retry.
    DownLoadState DownLoadFailed;

    std::shared_ptr<eng::WebRequest> www;
    // What the progress widgets show; the screen copies these into its slider and texts.
    float slider = 0;
    std::string m_Packet;
    std::string m_Progress;
    bool isCompeled = false;
    int assetIndex = 0;
    std::vector<AssetInfo> assetInfoList;
    std::map<std::string, std::shared_ptr<eng::WebRequest>, std::less<>> wwwDict;
    // The scrambling key; CipherSettings gives the default.
    std::string key;

    ZorynAssets();
    void Awake() override;
    void Start() override;
    void Update() override;

    // False (logged, list untouched) when "url" is missing or malformed.
    bool ReadAssetList();
    eng::Routine CheckAndDownload();
    eng::Routine DownLoad(std::string url, std::string assetName);
    eng::Routine Load(std::string assetName);

    std::vector<uint8_t> Decryption(const std::vector<uint8_t>& data) const;
    // In place XOR of the first `len` bytes with the key repeated.
    static void packXor(std::vector<uint8_t>& data, int len, std::string_view key);

    static std::filesystem::path AssetPath(std::string_view assetName);
    // Why downloaded bytes are not a scrambled bundle; empty when they are.
    std::string CheckScrambled(const std::vector<uint8_t>& scrambled, const std::string& source) const;
    // Relative addresses name files in the streaming-assets folder.
    static std::string ResolveAddress(const std::string& url);

private:
    eng::Routine Refetch(std::string assetName);

    std::set<std::string, std::less<>> refetched_;
};
