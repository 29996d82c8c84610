/*
 * Reports a fixed two-in, two-out layout at the host's rate and block size; reset, controls,
 * initialise and process are empty, so the audio passes through unchanged.
 */
#include "KuBlankProcessor.h"

KuBlankProcessor::KuBlankProcessor() { setPlayConfigDetails (2, 2, 44100.0, 1024); }
KuBlankProcessor::~KuBlankProcessor() = default;

void KuBlankProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    setPlayConfigDetails (2, 2, newSampleRate, maximumExpectedSamplesPerBlock);
}

void KuBlankProcessor::reset() {}
void KuBlankProcessor::setParameter (int, float) {}
void KuBlankProcessor::initialise() {}
void KuBlankProcessor::process (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) {}
