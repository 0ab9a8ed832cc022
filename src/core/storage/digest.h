#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane {

// A 64-bit digest of bytes that may come in pieces: the same for every way
// of cutting them, so that a file's digest after an append follows from the
// digest before it and the bytes appended. It tells changed bytes apart; it
// is no defence against someone who makes collisions on purpose.
class Digest {
  public:
    Digest& update(std::string_view bytes);
    // The digest of everything so far; more may follow.
    std::uint64_t value() const;

  private:
    void consume(const unsigned char* block);

    std::uint64_t lanes_[4] = {0x243F6A8885A308D3u, 0x13198A2E03707344u, 0xA4093822299F31D0u,
                               0x082EFA98EC4E6C89u};
    unsigned char pending_[32] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

inline std::uint64_t digestOf(std::string_view bytes) {
    return Digest().update(bytes).value();
}

} // namespace morvane
