// The platform's busy indicator.
#pragma once

namespace clinic {

class LoadingIndicator {
public:
    // Shown and hidden by the Java side (or the host's platform services); no-op without either.
    static void showLoadingIndicator();
    static void hideLoadingIndicator();
};

} // namespace clinic
