// The maker's page that "more apps" opens on hosts that open it in a browser (desktop, web).
// Without one those hosts hide the button: a child is never led to a placeholder.
#pragma once

#include <string>

namespace pocketclinic::host {

// POCKET_CLINIC_MAKER_PAGE from the environment when it is set (empty hides the button), else
// the build's POCKET_MAKER_PAGE option; "" unless it is an http:// or https:// address.
std::string configuredMakerPage();

// Whether `address` is a web address a browser may be handed: http:// or https://, something
// after it, and no space or control character (it goes to another program as one argument).
bool isWebPage(const std::string& address);

} // namespace pocketclinic::host
