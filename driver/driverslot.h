#pragma once
// Where a program keeps its one driver object: made on demand by a factory that tests replace,
// freed on request, reachable from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

template <class T>
class TDriverSlot {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    // The object; null when there is none.
    T* Get() const
    {
        std::lock_guard lock(FMutex);
        return FObject.get();
    }
    // The object, made first (and given to SetUp) when there is none; null when the factory made
    // none. What the factory throws passes on and leaves no object, so the next call tries again.
    T* Make(const std::function<void(T&)>& SetUp = {})
    {
        std::lock_guard lock(FMutex);
        if (!FObject) {
            std::unique_ptr<T> made = FFactory ? FFactory() : std::make_unique<T>();
            if (!made)
                return nullptr;
            if (SetUp)
                SetUp(*made);
            FObject = std::move(made);
        }
        return FObject.get();
    }
    // Frees the object outside the lock: its destruction may wait for the driver's own work.
    void Free()
    {
        std::unique_ptr<T> old;
        std::lock_guard lock(FMutex);
        old.swap(FObject);
    }
    // An empty factory restores the plain constructor. Returns the previous factory.
    Factory SetFactory(Factory F)
    {
        std::lock_guard lock(FMutex);
        return std::exchange(FFactory, std::move(F));
    }

private:
    mutable std::mutex FMutex;
    std::unique_ptr<T> FObject;
    Factory FFactory;
};
