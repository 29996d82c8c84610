/*
 * Maps an effect type number to a constructor through a fixed table of function pointers, one row
 * per type. make<Effect> instantiates one plain function per effect class, so the table holds no
 * captures and is filled once at static initialisation. create checks the range first, then calls
 * the row and returns a newly allocated effect that the caller owns; each call builds a fresh
 * object.
 */
#include "KuEffectFactory.h"

#include "KuBlankProcessor.h"
#include "KuChorusProcessor.h"
#include "KuCombProcessor.h"
#include "KuCompressorProcessor.h"
#include "KuEnvDelayProcessor.h"
#include "KuEnvShaperProcessor.h"
#include "KuFlangerProcessor.h"
#include "KuFoldBackerProcessor.h"
#include "KuFreqShifterProcessor.h"
#include "KuGateProcessor.h"
#include "KuLofiProcessor.h"
#include "KuMTapDelayProcessor.h"
#include "KuOverDriveProcessor.h"
#include "KuPhaserProcessor.h"
#include "KuPingPongDelayProcessor.h"
#include "KuPitchShifterProcessor.h"
#include "KuReverbProcessor.h"
#include "KuReverseDelayProcessor.h"
#include "KuRingModProcessor.h"
#include "KuRndPannerProcessor.h"
#include "KuSimpleDelayProcessor.h"
#include "KuTremoloPanProcessor.h"
#include "KuVowelProcessor.h"
#include "OnePoleFilterProcessor.h"

#include <array>

namespace
{
// Each effect class must be default-constructible and convertible to a KuFxProcessorBase pointer
// for its row to compile.
template <typename Effect>
std::unique_ptr<KuFxProcessorBase> make() { return std::make_unique<Effect>(); }

using Maker = std::unique_ptr<KuFxProcessorBase> (*)();

// One row per effect type; the row number is the type.
const std::array<Maker, KuEffectFactory::numEffectTypes> makers {
    make<KuBlankProcessor>, //  0 None
    make<KuSimpleDelayProcessor>, //  1 Delay
    make<KuEnvDelayProcessor>, //  2 EnvDelay
    make<KuPingPongDelayProcessor>, //  3 PingPong
    make<KuReverbProcessor>, //  4 Reverb
    make<KuChorusProcessor>, //  5 Chorus
    make<KuFlangerProcessor>, //  6 Flanger
    make<KuPhaserProcessor>, //  7 Phaser
    make<KuCombProcessor>, //  8 Comb Filter
    make<KuTremoloPanProcessor>, //  9 Tremolo/Pan
    make<KuRndPannerProcessor>, // 10 Random Pan
    make<KuRingModProcessor>, // 11 RingMod
    make<KuVowelProcessor>, // 12 Formant
    make<KuFreqShifterProcessor>, // 13 Freq Shifter
    make<KuPitchShifterProcessor>, // 14 Pitch Shifter
    make<KuFoldBackerProcessor>, // 15 Clipper
    make<KuLofiProcessor>, // 16 Lofi
    make<KuOverDriveProcessor>, // 17 OverDrive
    make<KuCompressorProcessor>, // 18 Compressor
    make<KuEnvShaperProcessor>, // 19 EnvShaper
    make<KuGateProcessor>, // 20 Gate
    make<OnePoleFilterProcessor>, // 21 HPLP
    make<KuReverseDelayProcessor>, // 22 Reverse Delay
    make<KuMTapDelayProcessor>, // 23 M-Tap Delay
};
} // namespace

std::unique_ptr<KuFxProcessorBase> KuEffectFactory::create (int type)
{
    // Negative and too-large types return nullptr before indexing; 24 is already out of range with
    // 24 types.
    if (type < 0 || type >= numEffectTypes)
        return nullptr;

    // The row number is the type, so reordering rows changes which effect a stored type value
    // creates.
    return makers[(size_t) type]();
}
