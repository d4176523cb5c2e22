// The maker's other apps, shown by the platform.
#pragma once

namespace clinic {

class MoreApps {
public:
    // Asks the host's platform services to show the list; no-op without them.
    static void showMoreApp();
};

} // namespace clinic
