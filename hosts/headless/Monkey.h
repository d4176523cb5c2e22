// The monkey: seeded random play against the headless game, looking for crashes, freezes, scenes
// that are not the game's, and engine objects left behind by a scene.
//
// Events are taps, presses, drags and gestures of up to five fingers, aimed mostly at visible
// touchable nodes and some anywhere; Back, Menu, shakes, trips to the background (with input
// meanwhile), context losses and waits. Part of the time the monkey follows one of the chain
// walkthroughs (play scripts) from the scene it is in, so that it gets past steps random touches
// rarely solve; a walkthrough step whose node is not there is skipped.
//
// After every event: the running scene must be one of the game's (a registered scene id), and no
// frame may take longer than the watchdog limit. When a scene has settled after a change, the live engine objects (less the
// texture and sprite-frame caches) must come back to the level of earlier visits to the same
// scene holding the same nodes, give or take a few in flight; where objects are not counted
// (release builds) that check is off.
//
// Every event is written, as it was played, to the record file as play-script lines (points in
// design units, `finger N` for fingers other than the first): replayed with the same --seed and
// --size, the script repeats the run frame for frame.
#pragma once

#include "hosts/headless/PlayScript.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace pocketclinic::host {

class HeadlessSession;

struct MonkeyOptions {
    uint32_t seed = 0;
    int width = 720, height = 1280;   // only for the replay line in the record
    std::string recordFile;           // where the events are written as a play script; empty: nowhere
    double watchdogSeconds = 5.0;     // a longer frame is a finding
    long stuckEvents = 1000;          // this many events in a row in one scene is a finding (once a stay)
    std::vector<Script> guides;       // walkthroughs to follow part of the time
    bool pickGamesStarted = true;     // start from a games-started count the seed picks (not after a script)
};

struct MonkeyReport {
    long events = 0;
    long frames = 0;
    long skipped = 0;                         // walkthrough steps whose node was not there
    std::map<std::string, long> eventsPerScene;
    long objectChecks = 0;                    // settled scene changes compared with earlier visits
    std::vector<std::string> findings;        // "seed S event E (SCENE): what"
};

class Monkey {
public:
    // `session` must outlive the monkey and be started.
    Monkey(HeadlessSession& session, MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays `events` more events; event numbers go on from the last call. False when there were
    // findings (so far).
    bool run(long events);
    // Copies a line the script played outside the monkey into the record, so that it replays.
    void recordScriptLine(const std::string& line) { record(line); }
    const MonkeyReport& report() const { return m_report; }
    // Lines for the end of the run: events per scene, checks, findings, and one machine-readable
    // "monkey-summary" line.
    std::string summary() const;

private:
    struct Target {
        engine::Node* node;
        float x, y;             // a point on it, design units
        float weight;
    };
    struct Finger {
        bool down = false;
        float x = 0, y = 0;
    };

    // Low-level moves, each written to the record as the script command that repeats it.
    void frame();
    void frames(long count);
    void tap(float x, float y, int finger);
    void press(float x, float y, int finger);
    void moveTo(float x, float y, long frames, int finger);
    void release(int finger);
    void releaseAll();
    void wait(long frames);
    void shake();
    void keyBack();
    void keyMenu();
    void background();
    void foreground();
    void loseContext();
    void setSetting(const std::string& key, int value);

    // Events.
    void randomEvent();
    void tapSomething();
    void dragSomething();
    void holdSomething();
    void gesture();
    void dragTogether(std::vector<Target>& all);
    void backgroundTrip();
    bool guidedStep();       // false: no walkthrough knows the running scene

    // What there is to touch in the running scene (visible, on screen), weighted.
    std::vector<Target> targets();
    bool pickTarget(const std::vector<Target>& targets, float* x, float* y);
    void pickAnywhere(float* x, float* y);

    std::string sceneName() const; // the running scene's id (a registered one), "(transition)", or "" for none
    void checkAfterEvent();
    void finding(const std::string& what);
    void record(const std::string& line);
    void updateCrashNote();

    HeadlessSession& m_session;
    MonkeyOptions m_options;
    std::mt19937 m_random;
    MonkeyReport m_report;
    Finger m_fingers[5];
    bool m_inBackground = false;
    std::string m_scene;                    // the scene of the event being played
    std::string m_settledScene;             // the last settled scene seen
    struct SceneLevel {
        long visits = 0;
        long level = 0;                     // the most live objects a visit found
    };
    std::map<std::string, SceneLevel> m_levels; // by "SCENE/NODES/CLASSES"

    std::FILE* m_record = nullptr;

    // Walkthrough position.
    int m_guide = -1;
    size_t m_guideNext = 0;
    std::string m_guideScene;
    bool m_guideHolding = false;            // a walkthrough press is down: its moves and release come next
    long m_sameSceneEvents = 0;
    std::string m_stayScene;                // the scene of the events in a row so far
    long m_stayEvents = 0;                  // how many
    long m_guidedBurst = 0;

    struct Watchdog;
    std::unique_ptr<Watchdog> m_watchdog;
};

} // namespace pocketclinic::host
