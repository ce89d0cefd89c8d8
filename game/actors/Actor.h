#pragma once

#include "engine/core/Component.h"

// The base of hero and enemies. The character registry holds actors by this type; the
// fighting rules (ground band, hits, air states) build on it.
class Actor : public eng::Component {
public:
    ~Actor() override = default;
};
