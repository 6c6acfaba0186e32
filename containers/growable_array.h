#ifndef TARVOLIN_CONTAINERS_GROWABLE_ARRAY_H
#define TARVOLIN_CONTAINERS_GROWABLE_ARRAY_H

#include <cstdint>
#include <memory>
#include <utility>

#include "containers/new_array.h"

// A growable array of values, its storage from NewArrayForOverwrite
// (nothrow new[]): the one array of the project that grows as it fills.
// Every operation that may allocate reports a shortage by its result and
// leaves the array as it was; nothing throws. The room past Size() is
// storage only, not values (not even zeros, so that room never used costs
// no memory): a value joins the array appended, or value-initialised by
// Resize, and values are moved when it grows. T must be
// default-constructible, and its moves must not throw.
//
// Growth: a full array takes room for half as many again (at least
// kFirstRoom), so appending n values moves O(n) of them in all.
//
// Ownership: the array owns its storage and the values in it; moving the
// array hands them over, and it is never copied.
template <typename T>
class GrowableArray {
public:
    static constexpr int64_t kFirstRoom = 16;

    GrowableArray() = default;
    GrowableArray(GrowableArray&& other) noexcept { Swap(other); }
    GrowableArray& operator=(GrowableArray&& other) noexcept {
        GrowableArray gone(std::move(other));
        Swap(gone);
        return *this;
    }
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    // Values held, and room for them.
    int64_t Size() const { return size_; }
    int64_t Capacity() const { return capacity_; }
    bool Empty() const { return size_ == 0; }

    T& operator[](int64_t i) { return data_[i]; }
    const T& operator[](int64_t i) const { return data_[i]; }
    T* Data() { return data_.get(); }
    const T* Data() const { return data_.get(); }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }
    T& Back() { return data_[size_ - 1]; }
    const T& Back() const { return data_[size_ - 1]; }

    // Makes room for n values in all (nothing when there is room already).
    // False when storage is short.
    [[nodiscard]] bool Reserve(int64_t n) {
        if (n <= capacity_) return true;
        std::unique_ptr<T[]> larger = NewArrayForOverwrite<T>(n);
        if (!larger) return false;
        for (int64_t i = 0; i < size_; ++i) larger[i] = std::move(data_[i]);
        data_ = std::move(larger);
        capacity_ = n;
        return true;
    }
    // Appends a value; false when storage is short.
    [[nodiscard]] bool Append(const T& value) {
        if (size_ == capacity_ && !Reserve(GrownRoom(size_ + 1))) return false;
        data_[size_++] = value;
        return true;
    }
    [[nodiscard]] bool Append(T&& value) {
        if (size_ == capacity_ && !Reserve(GrownRoom(size_ + 1))) return false;
        data_[size_++] = std::move(value);
        return true;
    }
    // Appends the count values at values (which must not be in this array).
    [[nodiscard]] bool Append(const T* values, int64_t count) {
        if (size_ + count > capacity_ && !Reserve(GrownRoom(size_ + count))) return false;
        for (int64_t i = 0; i < count; ++i) data_[size_ + i] = values[i];
        size_ += count;
        return true;
    }
    // Makes the array hold n values: those beyond the present ones are
    // value-initialised (T()), those past n dropped. False when storage is
    // short.
    [[nodiscard]] bool Resize(int64_t n) {
        if (n > capacity_ && !Reserve(n > GrownRoom(size_) ? n : GrownRoom(size_))) return false;
        for (int64_t i = size_; i < n; ++i) data_[i] = T();
        size_ = n < 0 ? 0 : n;
        return true;
    }
    // Drops the last value (the array must not be empty).
    void PopBack() { --size_; }
    // Drops every value, keeping the storage.
    void Clear() { size_ = 0; }
    // Drops every value and frees the storage.
    void Release() {
        data_.reset();
        size_ = capacity_ = 0;
    }
    void Swap(GrowableArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    // The room after growth for at least `needed` values.
    int64_t GrownRoom(int64_t needed) const {
        int64_t room = capacity_ + capacity_ / 2;
        if (room < kFirstRoom) room = kFirstRoom;
        return room < needed ? needed : room;
    }

    std::unique_ptr<T[]> data_;  // capacity_ values, the first size_ in use
    int64_t size_ = 0;
    int64_t capacity_ = 0;
};

#endif
