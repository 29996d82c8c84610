#pragma once

#include "KuFxProcessorBase.h"
#include "ReverbEngine.h"

#include <memory>

// Effect type 4 ("Reverb"): plate-style reverb added to the untouched dry signal.
// Knob 1 pre-delay, knob 2 decay, knob 3 damping, knob 4 mix; knob 5 and the buttons do nothing.
// Every call, setParameter included, comes from the slot on the audio thread, so nothing is shared.
class KuReverbProcessor : public KuFxProcessorBase
{
public:
    KuReverbProcessor();
    ~KuReverbProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void initialise() override;
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    // Null until initialise.
    const ReverbEngine* getEngine() const noexcept { return engine.get(); }

private:
    std::unique_ptr<ReverbEngine> engine;
};
