// One process-wide instance of T, made on first use and destroyed at process exit.
#pragma once

namespace clinic::studio {

template <class T>
class Singleton {
public:
    // The instance, constructed by the first call (a function-local static). Never null.
    static T* instance()
    {
        static T object;
        return &object;
    }

    Singleton() = delete;
};

} // namespace clinic::studio
