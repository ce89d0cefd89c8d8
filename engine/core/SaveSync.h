#pragma once

namespace eng {

// In the browser the save folder lives in memory over IndexedDB: after each change the
// page copies it back (one copy at a time; changes during a copy get one more copy).
class SaveSync {
public:
    static void Request();
};

} // namespace eng
