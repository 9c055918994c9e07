#pragma once
#include <utility>

namespace ui {

// Shared ownership of views, controllers and gesture recognizers, as the phone platform
// counts references: containers, caches and "strong" members hold a Strong<T>; when the last
// one lets go, the object is deleted at the next turn of the main loop unless something took
// it again in between (a view also stays while it is in a superview).
class RefCounted {
public:
    void retain() { ++m_refs; }
    void release()
    {
        if (--m_refs <= 0) {
            m_refs = 0;
            lastReleased();
        }
    }
    int retainCount() const { return m_refs; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    virtual void lastReleased() = 0;

private:
    int m_refs = 0;
};

template <class T>
class Strong {
public:
    Strong() = default;
    Strong(T* p) : m_p(p) { if (m_p) m_p->retain(); }   // NOLINT: implicit like a strong property
    Strong(const Strong& o) : Strong(o.m_p) {}
    Strong(Strong&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U>
    Strong(const Strong<U>& o) : Strong(o.get()) {}
    ~Strong() { reset(); }
    Strong& operator=(const Strong& o) { return *this = o.m_p; }
    Strong& operator=(Strong&& o) noexcept
    {
        if (this != &o) {
            T* old = std::exchange(m_p, std::exchange(o.m_p, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    Strong& operator=(T* p)
    {
        if (p) p->retain();
        T* old = std::exchange(m_p, p);
        if (old) old->release();
        return *this;
    }
    void reset() { *this = static_cast<T*>(nullptr); }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    operator T*() const { return m_p; }   // NOLINT

private:
    T* m_p = nullptr;
};

} // namespace ui
