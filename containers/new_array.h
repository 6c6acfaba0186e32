#ifndef TARVOLIN_CONTAINERS_NEW_ARRAY_H
#define TARVOLIN_CONTAINERS_NEW_ARRAY_H

#include <cstdint>
#include <memory>
#include <new>

// A value-initialised array of n elements (at least one, so that an empty
// problem still gets a valid pointer) from nothrow new[], owned by the
// returned pointer; null when the storage could not be allocated.
template <typename T>
std::unique_ptr<T[]> NewArray(int64_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n > 0 ? n : 1]());
}

// The same, default-initialised (as std::make_unique_for_overwrite): for
// storage whose every element is written before it is read, such as the
// room of a growing array. Elements of class type are constructed; the
// others hold no value, and their pages are not touched until they are
// written.
template <typename T>
std::unique_ptr<T[]> NewArrayForOverwrite(int64_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n > 0 ? n : 1]);
}

#endif
