// The one switch that silences the whole game, music and effects, remembered across runs in the
// settings store ("PocketClinic_Sound_Muted": 1 muted, 0 or missing sounding). Muting turns the
// volumes down rather than stopping anything, so the scenes start and stop their music as always
// and it is heard again, where it is, when the sound comes back. Rendering thread only.
#pragma once

namespace clinic {

class GameSound {
public:
    static constexpr const char* kSettingsKey = "PocketClinic_Sound_Muted";
    // The music's volume while sounding (the game's music plays quietly under the effects).
    static constexpr float kMusicVolume = 0.1f;

    static bool isMuted();
    // Stores the choice (flushed at once), applies it to the audio engine and tells the listener.
    static void setMuted(bool muted);
    // Applies the stored choice to the audio engine (at start-up, after the sounds are preloaded).
    static void apply();

    // Called with the new state after every setMuted; one at a time (the title's sound button
    // shows it). Null clears it. The function must stay callable until it is cleared.
    static void setListener(void (*listener)(bool muted));

    GameSound() = delete;
};

} // namespace clinic
