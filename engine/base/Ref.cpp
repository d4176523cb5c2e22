#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

#ifdef POCKET_COUNT_LIVE_OBJECTS
namespace {
// Relaxed: only the total matters, and objects may die on another thread (an album answer).
std::atomic<long> s_liveObjects{0};
} // namespace

Ref::Ref() { s_liveObjects.fetch_add(1, std::memory_order_relaxed); }
Ref::~Ref() { s_liveObjects.fetch_sub(1, std::memory_order_relaxed); }
long Ref::liveObjects() { return s_liveObjects.load(std::memory_order_relaxed); }
#else
Ref::Ref() = default;
Ref::~Ref() = default;
long Ref::liveObjects() { return -1; }
#endif

void Ref::retain()
{
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void Ref::release()
{
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::releaseAtFrameEnd()
{
    FramePool::current().add(this);
    return this;
}

FramePool& FramePool::current()
{
    static FramePool pool;
    return pool;
}

void FramePool::add(Ref* object) { m_objects.push_back(object); }

void FramePool::drain()
{
    // Releasing may destroy objects whose destructors hand others over: take the list first.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects) object->release();
}

bool FramePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
