// Looking up the chains: a chain's first scene and what follows a scene.
#include "game/clinic/ChainTable.h"

#include <algorithm>

namespace clinic {

namespace {

const ChainTable* g_playedChains = nullptr; // borrowed (see useChains); null: the built-in table

// Where the scene `id` stands in the row, or the row's end.
std::vector<const kit::SceneKind*>::const_iterator stepOf(const Chain& chain, std::string_view id)
{
    return std::find_if(chain.steps.begin(), chain.steps.end(),
                        [&](const kit::SceneKind* kind) { return kind && kind->id == id; });
}

} // namespace

const Chain* ChainTable::chainFor(Complaint complaint) const
{
    auto it = std::find_if(m_chains.begin(), m_chains.end(), [&](const Chain& c) { return c.complaint == complaint; });
    return it == m_chains.end() ? nullptr : &*it;
}

const kit::SceneKind* ChainTable::first(Complaint complaint) const
{
    const Chain* chain = chainFor(complaint);
    return chain && !chain->steps.empty() ? chain->steps.front() : nullptr;
}

const kit::SceneKind* ChainTable::after(Complaint complaint, std::string_view id) const
{
    const Chain* own = chainFor(complaint);
    if (!own || stepOf(*own, id) == own->steps.end()) {
        own = nullptr;
        for (const Chain& chain : m_chains)
            if (stepOf(chain, id) != chain.steps.end()) {
                own = &chain;
                break;
            }
    }
    if (!own) return nullptr;
    auto step = stepOf(*own, id);
    return ++step == own->steps.end() ? nullptr : *step;
}

const ChainTable& chains()
{
    return g_playedChains ? *g_playedChains : builtInChains();
}

void useChains(const ChainTable* table)
{
    g_playedChains = table;
}

} // namespace clinic
