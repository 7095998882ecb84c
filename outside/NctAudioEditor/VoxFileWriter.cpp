#include "EncodedFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::array<int, 49> kSteps = {16,  17,  19,  21,  23,  25,   28,   31,   34,   37,  41,  45,  50,
                                        55,  60,  66,  73,  80,  88,   97,   107,  118,  130, 143, 157, 173,
                                        190, 209, 230, 253, 279, 307,  337,  371,  408,  449, 494, 544, 598,
                                        658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
constexpr std::array<int, 8> kStepMoves = {-1, -1, -1, -1, 2, 4, 6, 8};

// Dialogic ADPCM: each 12-bit sample coded as the 4-bit step towards it. The
// encoder follows the decoder's state, so what it codes is what players hear.
class CDialogicEncoder
{
public:
    int Encode(int16_t sample)
    {
        const int target = sample >> 4;
        int best = 0;
        int bestError = -1;
        for (int code = 0; code < 16; ++code) {
            const int error = std::abs(Decoded(code).predictor - target);
            if (bestError < 0 || error < bestError) {
                best = code;
                bestError = error;
            }
        }
        m_state = Decoded(best);
        return best;
    }

private:
    struct State
    {
        int predictor = 0;
        int stepIndex = 0;
    };

    State Decoded(int code) const
    {
        const int step = kSteps[static_cast<size_t>(m_state.stepIndex)];
        const int difference = ((2 * (code & 7) + 1) * step) >> 3;
        State next;
        next.predictor = std::clamp(m_state.predictor + (code & 8 ? -difference : difference), -2048, 2047);
        next.stepIndex = std::clamp(m_state.stepIndex + kStepMoves[static_cast<size_t>(code & 7)], 0,
                                    static_cast<int>(kSteps.size()) - 1);
        return next;
    }

    State m_state;
};

}  // namespace

// Mono only; two codes a byte, the first in the high nibble. An odd sample
// count is filled up by a code 0 (the smallest step up).
HRESULT WriteVoxFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress)
{
    if (clip.channels != 1)
        return E_INVALIDARG;
    CDialogicEncoder encoder;
    std::vector<BYTE> coded;
    return ForEachBlock(clip, progress, [&](const int16_t* samples, size_t frames) {
        coded.assign((frames + 1) / 2, 0);
        for (size_t i = 0; i < frames; ++i)
            coded[i / 2] |= static_cast<BYTE>(encoder.Encode(samples[i]) << (i % 2 ? 0 : 4));
        return file.Write(coded.data(), static_cast<DWORD>(coded.size()));
    });
}
