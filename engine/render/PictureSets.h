// Which picture set pictures load from: the 2x set (the assets folder, 2 pixels per design unit)
// or the 4x set beside it (the same drawings at 4 pixels per unit, in "<assets folder>-4x/"),
// picked by the screen's pixels per design unit. A picture has the same size in design units in
// both sets, so the choice changes how sharp things are and nothing else.
//
// The scene runner reports the screen's density whenever its scale changes (start-up, a resize, a new
// surface after a lost context); textures loaded from then on come from the set it picks, and a
// texture already loaded keeps the set it came from (its size in units is the same either way).
// Safe to call from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class PictureSets {
public:
    static PictureSets& shared();

    // From this many screen pixels per design unit on, the 4x set is used (where there is one).
    static constexpr float kDenseFrom = 2.5f;
    static constexpr float kDensePixelsPerUnit = 4.0f;

    // The window's pixels per design unit (the scene runner's scale). Logs a line when the set in use
    // changes.
    void setScreenPixelsPerUnit(float pixelsPerUnit);
    float screenPixelsPerUnit() const;
    // The density of the set in use: 2, or 4 when the screen is dense enough and the 4x set exists
    // beside one of the search paths.
    float pixelsPerUnit() const;

    // `fileName` (a name under the search paths, or an absolute path) as the set in use has it:
    // the 4x file when the 4x set is in use and has one, else what FilePaths resolves ("" when
    // missing, recorded as FilePaths records it). `pixelsPerUnit` gets the file's density.
    std::string fullPathFor(const std::string& fileName, float* pixelsPerUnit = nullptr);
    // The density of a file by where it lies: 4 inside a 4x set's folder, else 2.
    float pixelsPerUnitOf(const std::string& fullPath) const;

    // Texels per design unit that text is drawn at: the screen's density, 2 at the least; 2 when
    // the 2x set is forced (everything as it was before there were two sets).
    float textPixelsPerUnit() const;

    // Forces one set whatever the screen ("2x" or "4x"; anything else: by the screen, the
    // default). A fresh process reads $POCKET_CLINIC_PICTURE_SET.
    void setChoice(const std::string& choice);

private:
    PictureSets();
    // The 4x folders beside the search paths that exist, in search order.
    std::vector<std::string> denseFolders() const;
    bool denseInUse() const;

    mutable std::mutex m_mutex;
    float m_screenPixelsPerUnit = 0;
    int m_forced = 0; // 0: by the screen; 2 or 4: that set
    std::string m_said = "the 2x set"; // the set the log last named
};

} // namespace engine
