/*
 * Chooses between the 2x pictures and the 4x folders beside the search paths, and resolves file
 * names to paths with their density. A forced choice wins over the screen's density. The folders
 * are looked up on disk at each query, so nothing about them is cached. The mutex is not
 * recursive, so methods let go of it before calling others that lock.
 */
#include "engine/render/PictureSets.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
namespace fs = std::filesystem;

// "/usr/share/pocket-clinic/" -> "/usr/share/pocket-clinic-4x/".
std::string denseFolderOf(const std::string& searchPath)
{
    // Trailing slashes go first; otherwise "assets/" would give "assets/-4x/", a folder inside the
    // assets rather than beside them.
    std::string folder = searchPath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "-4x/";
}
} // namespace

PictureSets& PictureSets::shared()
{
    static PictureSets* sets = new PictureSets();
    return *sets;
}

PictureSets::PictureSets()
{
    const char* choice = std::getenv("POCKET_CLINIC_PICTURE_SET");
    setChoice(choice ? choice : "");
}

void PictureSets::setChoice(const std::string& choice)
{
    std::lock_guard lock(m_mutex);
    m_forced = choice == "2x" ? 2 : choice == "4x" ? 4 : 0;
}

void PictureSets::setScreenPixelsPerUnit(float pixelsPerUnit)
{
    {
        std::lock_guard lock(m_mutex);
        // Zero, negative and NaN densities all become 0, which means the 2x set unless 4x is
        // forced.
        m_screenPixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 0;
    }
    // One line when the set in use changes, so a log says which pictures a run showed.
    const std::vector<std::string> dense = denseInUse() ? denseFolders() : std::vector<std::string>();
    // A dense screen with no 4x folder counts as the 2x set.
    const std::string now = dense.empty() ? std::string("the 2x set") : "the 4x set " + dense.front();
    std::lock_guard lock(m_mutex);
    if (now == m_said) return;
    m_said = now;
    log("pictures: %s (%g screen pixels per unit)", now.c_str(), double(m_screenPixelsPerUnit));
}

float PictureSets::screenPixelsPerUnit() const
{
    std::lock_guard lock(m_mutex);
    return m_screenPixelsPerUnit;
}

bool PictureSets::denseInUse() const
{
    std::lock_guard lock(m_mutex);
    // Unforced, 2.5 picks 4x and 2.4 picks 2x.
    return m_forced ? m_forced == 4 : m_screenPixelsPerUnit >= kDenseFrom;
}

std::vector<std::string> PictureSets::denseFolders() const
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const std::string& path : FilePaths::instance()->getSearchPaths()) {
        const std::string folder = denseFolderOf(path);
        // With an error code passed, a folder that cannot be examined is skipped instead of
        // throwing.
        if (fs::is_directory(folder, error)) folders.push_back(folder);
    }
    return folders;
}

float PictureSets::textPixelsPerUnit() const
{
    std::lock_guard lock(m_mutex);
    // A density of 3 gives 3 and 1.5 gives 2; forcing 4x still follows the screen.
    return m_forced == 2 ? 2.0f : std::max(2.0f, m_screenPixelsPerUnit);
}

float PictureSets::pixelsPerUnit() const
{
    return denseInUse() && !denseFolders().empty() ? kDensePixelsPerUnit : 2.0f;
}

std::string PictureSets::fullPathFor(const std::string& fileName, float* pixelsPerUnit)
{
    if (pixelsPerUnit) *pixelsPerUnit = 2.0f;
    FilePaths* files = FilePaths::instance();
    if (fileName.empty()) return files->fullPathForFilename(fileName);
    if (fileName.front() == '/') {
        if (pixelsPerUnit) *pixelsPerUnit = pixelsPerUnitOf(fileName);
        return fileName;
    }
    if (denseInUse()) {
        for (const std::string& folder : denseFolders()) {
            // The fallback is per file: one that no 4x folder has resolves through FilePaths at
            // density 2.
            if (!files->isFileExist(folder + fileName)) continue;
            if (pixelsPerUnit) *pixelsPerUnit = kDensePixelsPerUnit;
            return folder + fileName;
        }
    }
    return files->fullPathForFilename(fileName);
}

float PictureSets::pixelsPerUnitOf(const std::string& fullPath) const
{
    for (const std::string& path : FilePaths::instance()->getSearchPaths()) {
        const std::string folder = denseFolderOf(path);
        // The folder ends in a slash, so a sibling whose name merely begins the same way does not
        // match.
        if (fullPath.compare(0, folder.size(), folder) == 0) return kDensePixelsPerUnit;
    }
    return 2.0f;
}

} // namespace engine
