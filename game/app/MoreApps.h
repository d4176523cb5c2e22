// The maker's other apps, shown by the platform.
#pragma once

namespace clinic {

class MoreApps {
public:
    // Asks the Java side (or the host's platform services) to show the list; no-op without either.
    static void showMoreApp();
};

} // namespace clinic
