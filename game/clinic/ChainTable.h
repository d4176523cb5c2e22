// Which scenes each complaint's treatment runs through, as one table: the surgery door asks it for
// a chain's first scene and every "next" asks it what follows. The game's own rows are in
// Chains.cpp; a new treatment step is its own scene files plus its place in a row there.
#pragma once

#include "game/app/Complaint.h"
#include "game/scenekit/SceneRegistry.h"

#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace clinic {

struct Chain {
    Complaint complaint = Complaint::None;
    // The scenes after the surgery door, in order. Borrowed: scene kinds are namespace-scope
    // constants of the scenes' sources and live as long as the program.
    std::vector<const kit::SceneKind*> steps;
};

class ChainTable {
public:
    explicit ChainTable(std::vector<Chain> chains) : m_chains(std::move(chains)) {}

    const std::vector<Chain>& chains() const { return m_chains; }
    // The complaint's row, or null.
    const Chain* chainFor(Complaint complaint) const;
    // The first scene after the surgery door; null for a complaint without a row.
    const kit::SceneKind* first(Complaint complaint) const;
    // What follows the scene `id` in the complaint's chain. A scene the complaint's chain does not
    // hold (opened on its own, with no complaint chosen) goes on as in the first row that holds
    // it. Null after a chain's last scene and for a scene in no row.
    const kit::SceneKind* after(Complaint complaint, std::string_view id) const;

private:
    std::vector<Chain> m_chains;
};

// The chains of the game, one row per complaint.
const ChainTable& builtInChains();
// The table the game plays: the built-in one, or the one put in place by useChains.
const ChainTable& chains();
// Plays `table` in place of the built-in chains (tests, tools); null goes back to them. Borrowed:
// the caller keeps the table alive until it puts the built-in chains back.
void useChains(const ChainTable* table);

// A fresh scene of what follows the scene `id` for the complaint being treated (the shared game
// state's); null when nothing follows.
engine::Scene* makeSceneAfter(std::string_view id);

} // namespace clinic
