// A strong reference for holders outside the node tree: retains on take, releases on reset.
#pragma once

#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) { if (m_object) m_object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (m_object) m_object->release(); }

    // The by-value parameter already holds its own reference, and after the swap its destructor
    // releases the old object. Self-assignment therefore can't drop the last reference.
    RefPtr& operator=(RefPtr other) noexcept { std::swap(m_object, other.m_object); return *this; }

    void reset(T* object = nullptr) { *this = RefPtr(object); }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    // A raw pointer to what is held, for calls that borrow it (addChild, runAction, a parameter).
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

} // namespace engine
