// Collection<T>: Basic's keyed collection. Positions run from 1; a key is optional and
// unique, compared without regard to case; iteration is in insertion order. `Item` and
// `Remove` raise as Basic does (5 for an absent key, 9 for a position out of range on
// `Item`, 5 on `Remove`); `Find` answers an empty result instead. Adding a key that is
// present raises 457 and leaves the collection unchanged.
// Not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/automation_error.h"

namespace automation {

// Keys are compared folded to lower case, Romanian letters included (LCase). The hash of
// a key's folded form, and whether two keys fold alike; neither builds the folded text of
// an ASCII key, so that a look-up allocates nothing.
size_t FoldedHash(std::string_view key);
bool FoldedEqual(std::string_view a, std::string_view b);

// Hashing and equality of keys by their folded form, for look-ups by std::string_view.
struct FoldedKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return FoldedHash(key); }
};
struct FoldedKeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return FoldedEqual(a, b); }
};

template <class T>
class Collection {
    struct Entry {
        T value;
        std::optional<std::string> key;
    };

  public:
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

    void Add(T value, std::optional<std::string> key = std::nullopt) {
        if (key) {
            // One look-up: a present key is refused before anything changes.
            if (!index_.try_emplace(*key, entries_.size()).second)
                RaiseError(errors::kDuplicateKey);
        }
        entries_.push_back(Entry{std::move(value), std::move(key)});
    }
    // Room for `count` items in all, so that a loader that knows its size adds without
    // regrowing.
    void Reserve(size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }

    bool Exists(std::string_view key) const { return index_.find(key) != index_.end(); }

    T& Item(int32_t position) {
        if (position < 1 || position > Count()) RaiseError(errors::kSubscriptOutOfRange);
        return entries_[position - 1].value;
    }
    const T& Item(int32_t position) const { return const_cast<Collection*>(this)->Item(position); }
    T& Item(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) RaiseError(errors::kInvalidProcedureCall);
        return entries_[it->second].value;
    }
    const T& Item(std::string_view key) const { return const_cast<Collection*>(this)->Item(key); }
    T& Item(const char* key) { return Item(std::string_view(key)); }
    const T& Item(const char* key) const { return Item(std::string_view(key)); }

    // Pointers to the item, or null when absent; valid until the collection changes.
    T* Find(int32_t position) {
        return position >= 1 && position <= Count() ? &entries_[position - 1].value : nullptr;
    }
    T* Find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    const T* Find(int32_t position) const { return const_cast<Collection*>(this)->Find(position); }
    const T* Find(std::string_view key) const { return const_cast<Collection*>(this)->Find(key); }

    // The position of a key, 0 when absent.
    int32_t PositionOf(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? 0 : static_cast<int32_t>(it->second) + 1;
    }

    void Remove(int32_t position) {
        if (position < 1 || position > Count()) RaiseError(errors::kInvalidProcedureCall);
        const size_t removed = static_cast<size_t>(position - 1);
        if (entries_[removed].key) index_.erase(index_.find(*entries_[removed].key));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
        // The later entries move up one place; their keys need no folding again.
        for (auto& entry : index_)
            if (entry.second > removed) --entry.second;
    }
    void Remove(std::string_view key) {
        const int32_t pos = PositionOf(key);
        if (pos == 0) RaiseError(errors::kInvalidProcedureCall);
        Remove(pos);
    }
    void Remove(const char* key) { Remove(std::string_view(key)); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    template <class Base>
    class Iter {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iter() = default;
        explicit Iter(Base it) : it_(it) {}
        auto& operator*() const { return it_->value; }
        auto* operator->() const { return &it_->value; }
        Iter& operator++() {
            ++it_;
            return *this;
        }
        Iter operator++(int) {
            auto t = *this;
            ++it_;
            return t;
        }
        bool operator==(const Iter& o) const { return it_ == o.it_; }

      private:
        Base it_{};
    };
    using iterator = Iter<typename std::vector<Entry>::iterator>;
    using const_iterator = Iter<typename std::vector<Entry>::const_iterator>;
    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, FoldedKeyHash, FoldedKeyEqual> index_;
};

}  // namespace automation
