// Long work on setup's one thread goes in pieces, so that the progress window
// is served between them.
#pragma once

#include <cstddef>
#include <functional>

constexpr size_t kPieceSize = 1 << 20;

// The number of pieces of kPieceSize that size bytes take.
constexpr size_t PieceCount(size_t size)
{
    return (size + kPieceSize - 1) / kPieceSize;
}

// Told after each piece; false stops the work.
using PieceDone = std::function<bool()>;
