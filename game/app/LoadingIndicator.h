// The platform's busy indicator.
#pragma once

namespace clinic {

class LoadingIndicator {
public:
    // Shown and hidden by the host's platform services; no-op without them.
    static void showLoadingIndicator();
    static void hideLoadingIndicator();
};

} // namespace clinic
