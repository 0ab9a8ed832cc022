#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A list of short byte strings in one buffer: file names, favourites, mods.
// A hundred thousand of them cost two allocations instead of a hundred
// thousand, and are read back as views.
class NameList {
  public:
    NameList() = default;
    NameList(std::initializer_list<std::string_view> names);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(bytes_).substr(startOf(i), ends_[i] - startOf(i));
    }
    // Asks the processor for where name i lies, and then for its bytes, ahead
    // of reading it: for reading names in a scattered order (a sort), where
    // each would otherwise wait on memory.
    void prefetchPlace(std::size_t i) const { __builtin_prefetch(&ends_[i == 0 ? 0 : i - 1]); }
    void prefetchBytes(std::size_t i) const { __builtin_prefetch(bytes_.data() + startOf(i)); }
    std::string_view back() const { return (*this)[size() - 1]; }
    // The bytes of all names together.
    std::size_t byteSize() const { return bytes_.size(); }

    void reserve(std::size_t names, std::size_t bytes);
    // Throws std::length_error past 4 GiB of names.
    void push_back(std::string_view name);
    // The index of the first name equal to `name`, or size().
    std::size_t find(std::string_view name) const;

    friend bool operator==(const NameList& a, const NameList& b) {
        return a.ends_ == b.ends_ && a.bytes_ == b.bytes_;
    }

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const NameList* list, std::size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

      private:
        const NameList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    // Where name i starts in bytes_.
    std::size_t startOf(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

    std::string bytes_;
    // Four bytes a name: the bytes of one list stay below 4 GiB.
    std::vector<std::uint32_t> ends_;
};

} // namespace morvane
