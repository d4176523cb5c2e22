// The headless platform side: records every bridge call (for `expect call`) and answers album
// saves as --album says: confirmed, failed, or never.
#pragma once

#include "hosts/common/HostOptions.h"
#include "hosts/common/HostServices.h"

namespace pocketclinic::host {

class HeadlessServices : public HostServices {
public:
    HeadlessServices(void (*pictureDidSave)(int), AlbumAnswer album) : HostServices(pictureDidSave), m_album(album) {}

protected:
    void onSaveToAlbum(const std::string&) override
    {
        if (m_album != AlbumAnswer::Silent) answerAlbum(m_album == AlbumAnswer::Confirm);
    }

private:
    AlbumAnswer m_album;
};

} // namespace pocketclinic::host
