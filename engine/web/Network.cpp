#include "engine/web/Network.h"

#include "engine/core/RunFlags.h"

namespace eng {

NetState Network::Reachability() {
    // The desktop build has no cheap probe worth its delay; a failed request says the rest.
    return RunFlags::offline ? NetState::NotReachable : NetState::Reachable;
}

} // namespace eng
