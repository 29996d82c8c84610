#include "KuEffectFactory.h"

#include "KuBlankProcessor.h"

#include <array>

namespace
{
template <typename Effect>
std::unique_ptr<KuFxProcessorBase> make() { return std::make_unique<Effect>(); }

using Maker = std::unique_ptr<KuFxProcessorBase> (*)();

// One row per effect type; the row number is the type. A type whose effect is not built yet
// holds the blank effect, so every slot always has all 24 objects.
const std::array<Maker, KuEffectFactory::numEffectTypes> makers {
    make<KuBlankProcessor>, //  0 None
    make<KuBlankProcessor>, //  1 Delay          KuSimpleDelayProcessor
    make<KuBlankProcessor>, //  2 EnvDelay       KuEnvDelayProcessor
    make<KuBlankProcessor>, //  3 PingPong       KuPingPongDelayProcessor
    make<KuBlankProcessor>, //  4 Reverb         KuReverbProcessor
    make<KuBlankProcessor>, //  5 Chorus         KuChorusProcessor
    make<KuBlankProcessor>, //  6 Flanger        KuFlangerProcessor
    make<KuBlankProcessor>, //  7 Phaser         KuPhaserProcessor
    make<KuBlankProcessor>, //  8 Comb Filter    KuCombProcessor
    make<KuBlankProcessor>, //  9 Tremolo/Pan    KuTremoloPanProcessor
    make<KuBlankProcessor>, // 10 Random Pan     KuRndPannerProcessor
    make<KuBlankProcessor>, // 11 RingMod        KuRingModProcessor
    make<KuBlankProcessor>, // 12 Formant        KuVowelProcessor
    make<KuBlankProcessor>, // 13 Freq Shifter   KuFreqShifterProcessor
    make<KuBlankProcessor>, // 14 Pitch Shifter  KuPitchShifterProcessor
    make<KuBlankProcessor>, // 15 Clipper        KuFoldBackerProcessor
    make<KuBlankProcessor>, // 16 Lofi           KuLofiProcessor
    make<KuBlankProcessor>, // 17 OverDrive      KuOverDriveProcessor
    make<KuBlankProcessor>, // 18 Compressor     KuCompressorProcessor
    make<KuBlankProcessor>, // 19 EnvShaper      KuEnvShaperProcessor
    make<KuBlankProcessor>, // 20 Gate           KuGateProcessor
    make<KuBlankProcessor>, // 21 HPLP           OnePoleFilterProcessor
    make<KuBlankProcessor>, // 22 Reverse Delay  KuReverseDelayProcessor
    make<KuBlankProcessor>, // 23 M-Tap Delay    KuMTapDelayProcessor
};
} // namespace

std::unique_ptr<KuFxProcessorBase> KuEffectFactory::create (int type)
{
    if (type < 0 || type >= numEffectTypes)
        return nullptr;

    return makers[(size_t) type]();
}
