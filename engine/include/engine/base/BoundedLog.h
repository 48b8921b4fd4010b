#pragma once
// An in-memory record of the latest items, for the engine's log and the sound log: it keeps at
// most a fixed number of items, dropping the oldest first, and hands out the items added since
// it was last read.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class BoundedLog {
  public:
    // An empty record that keeps at most capacity items.
    explicit BoundedLog(std::size_t capacity) : capacity_(capacity) {}

    // Appends one item; beyond the capacity the oldest is dropped.
    void push(T item) {
        items_.push_back(std::move(item));
        ++untaken_;
        ++pushed_;
        while (items_.size() > capacity_) items_.pop_front();
        if (untaken_ > items_.size()) untaken_ = items_.size();
    }
    // Every item still held, oldest first.
    std::vector<T> all() const { return {items_.begin(), items_.end()}; }
    // The items pushed since the last take() or clear(), oldest first; forgets them for the next
    // take() (they stay held).
    std::vector<T> take() {
        std::vector<T> out(items_.end() - static_cast<long>(untaken_), items_.end());
        untaken_ = 0;
        return out;
    }
    // Number of held items for which pred(item) is true.
    template <typename Pred>
    int countIf(Pred pred) const {
        int n = 0;
        for (const T& item : items_)
            if (pred(item)) ++n;
        return n;
    }
    // Forgets every item.
    void clear() {
        items_.clear();
        untaken_ = 0;
    }
    // Items pushed since the log was made (clear() does not go back).
    std::size_t pushed() const { return pushed_; }
    // The items still held of those pushed after the first `count` ones, oldest first.
    std::vector<T> since(std::size_t count) const {
        const std::size_t newer = count >= pushed_ ? 0 : std::min(pushed_ - count, items_.size());
        return {items_.end() - static_cast<long>(newer), items_.end()};
    }
    // The most items it keeps.
    std::size_t capacity() const { return capacity_; }

  private:
    std::deque<T> items_;
    std::size_t untaken_ = 0;  // items at the back not yet handed out by take()
    std::size_t capacity_;
    std::size_t pushed_ = 0;
};

}  // namespace engine
