// Reference counting and the frame pool every engine object lives by.
#pragma once

#include "engine/base/Make.h"

#include <cstddef>
#include <vector>

namespace engine {

// A reference-counted object. A new object has a count of 1 and belongs to whoever made it;
// make<T>() hands that reference to the frame pool, so the caller owns nothing until it retains.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Hands one reference to the current pool, which releases it when drained (end of the frame).
    Ref* releaseAtFrameEnd();
    // One more reference, released at the end of the frame: for an object that may lose its last
    // owner inside its own callback (a layer removing itself) and must live until that returns.
    void keepUntilFrameEnd()
    {
        retain();
        releaseAtFrameEnd();
    }
    unsigned getReferenceCount() const { return m_referenceCount; }

    // Objects alive now, counted in debug and sanitizer builds (POCKET_COUNT_LIVE_OBJECTS) so
    // that a test or the monkey can see a scene leave nothing behind; -1 where not counted.
    static long liveObjects();

protected:
    Ref();

private:
    unsigned m_referenceCount = 1;
};

// Holds references to release at the end of the frame; the scene runner drains it once a frame.
class FramePool {
public:
    static FramePool& current();

    void add(Ref* object);
    // Releases everything added so far. References handed over while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

// Retain `incoming`, release `held`, store: the setter rule for owned references, safe when both are the same.
template <class T>
void assignRetained(T*& held, T* incoming)
{
    if (held == incoming) return;
    if (incoming) incoming->retain();
    if (held) held->release();
    held = incoming;
}

} // namespace engine
