#pragma once

#include "KuFxProcessorBase.h"
#include "KuTRESK_FxSlotProcessor.h"

#include <string>
#include <vector>

// Test double for an effect: records what its slot tells it and halves the audio it runs on,
// so a test can see which effect processed a block.
class ProbeEffect : public KuFxProcessorBase
{
public:
    struct Call
    {
        std::string what; // "reset", "set", "process"
        int index = -1;
        float value = 0.0f;
    };

    void initialise() override {}
    void reset() override { calls.push_back ({ "reset" }); ++resets; }
    void setParameter (int index, float value) override { calls.push_back ({ "set", index, value }); }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples) override
    {
        calls.push_back ({ "process", numSamples });
        ++blocks;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.applyGain (ch, 0, numSamples, 0.5f);
    }

    std::vector<Call> setCalls() const
    {
        std::vector<Call> result;
        for (const auto& c : calls)
            if (c.what == "set")
                result.push_back (c);
        return result;
    }

    std::vector<Call> calls;
    int resets = 0;
    int blocks = 0;
};

// Replaces all 24 effects of a slot with probes and returns them by type.
inline std::vector<ProbeEffect*> installProbes (KuTRESK_FxSlotProcessor& slot)
{
    std::vector<ProbeEffect*> probes;
    for (int t = 0; t < KuEffectFactory::numEffectTypes; ++t)
    {
        auto* probe = new ProbeEffect();
        slot.effects.set (t, probe, true);
        slot.effectByType[(size_t) t] = probe;
        probes.push_back (probe);
    }
    return probes;
}
