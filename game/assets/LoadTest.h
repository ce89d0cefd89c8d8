#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ZorynAssets;

// The ciphered loader's test screen: logs its progress and opens the start menu at the end.
class LoadTest : public eng::Component {
public:
    void OnEnable() override;
    void OnDestroy() override;

    void OnDownLoadStart();
    void OnDownLoading();
    void OnDownLoadComplete();
    void OnDownLoadFailed();

private:
    eng::Ref<ZorynAssets> subscribed_;
};
