/*
 * Hashes a byte stream in blocks of 32, each split over four 8-byte lanes. update() first fills up
 * the pending buffer left by an earlier call, then takes whole blocks straight from the input and
 * keeps the remainder, so block borders depend only on the position in the stream. value() folds
 * lanes, total length and pending bytes together without changing the state.
 */
#include "storage/digest.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

constexpr std::uint64_t kOdd1 = 0x9E3779B97F4A7C15u;
constexpr std::uint64_t kOdd2 = 0xBF58476D1CE4E5B9u;
constexpr std::uint64_t kOdd3 = 0x94D049BB133111EBu;

std::uint64_t rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

// Copied because p may be unaligned; the bytes are read in the machine's own order, so the digest
// depends on it.
std::uint64_t word(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t mixLane(std::uint64_t lane, std::uint64_t w) {
    return rotl(lane + w * kOdd2, 31) * kOdd1;
}

// Every input bit reaches every output bit.
std::uint64_t avalanche(std::uint64_t h) {
    h ^= h >> 30;
    h *= kOdd2;
    h ^= h >> 27;
    h *= kOdd3;
    h ^= h >> 31;
    return h;
}

} // namespace

void Digest::consume(const unsigned char* block) {
    // Four lanes side by side, so the processor works on them at once.
    for (int i = 0; i < 4; ++i)
        lanes_[i] = mixLane(lanes_[i], word(block + 8 * i));
}

Digest& Digest::update(std::string_view bytes) {
    // An empty view may hold no pointer at all, which memcpy may not be given.
    if (bytes.empty()) return *this;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    length_ += n;
    if (pendingSize_ > 0) {
        // With 20 bytes pending and 50 arriving, 12 complete the block, 32 go straight through and
        // 6 stay pending.
        const std::size_t take = std::min(n, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, take);
        pendingSize_ += take;
        p += take;
        n -= take;
        if (pendingSize_ < sizeof pending_) return *this;
        consume(pending_);
        pendingSize_ = 0;
    }
    for (; n >= sizeof pending_; p += sizeof pending_, n -= sizeof pending_)
        consume(p);
    if (n > 0) std::memcpy(pending_, p, n);
    pendingSize_ = n;
    return *this;
}

std::uint64_t Digest::value() const {
    std::uint64_t h =
        rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
    h = avalanche(h ^ length_);
    std::size_t i = 0;
    // Fewer than 32 bytes are pending here: 13 make one word and five single bytes.
    for (; i + 8 <= pendingSize_; i += 8)
        h = avalanche(h ^ mixLane(0, word(pending_ + i)));
    for (; i < pendingSize_; ++i)
        h = avalanche(h ^ (pending_[i] * kOdd1));
    return h;
}

} // namespace morvane
