/*
 * The host's entry point: each call returns one new processor, which the caller then owns.
 */
#include "Kutresk_freeAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Kutresk_freeAudioProcessor();
}
