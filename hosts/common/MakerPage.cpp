// Where the maker's page comes from, and what is accepted as one.
#include "hosts/common/MakerPage.h"

#include <cstdlib>

#ifndef POCKET_MAKER_PAGE
#define POCKET_MAKER_PAGE ""
#endif

namespace pocketclinic::host {

bool isWebPage(const std::string& address)
{
    size_t rest = 0;
    if (address.rfind("https://", 0) == 0) rest = 8;
    else if (address.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (address.size() <= rest) return false;
    // With a signed char, bytes from 0x80 up would be negative and fail the `<= ' '` test.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::string configuredMakerPage()
{
    // A variable that is set wins even when isWebPage() then refuses it; the build's page is not
    // tried instead.
    const char* set = std::getenv("POCKET_CLINIC_MAKER_PAGE");
    const std::string page = set ? set : POCKET_MAKER_PAGE;
    return isWebPage(page) ? page : std::string();
}

} // namespace pocketclinic::host
