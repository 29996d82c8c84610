#pragma once

#include "KuFxProcessorBase.h"

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

// Shared robustness table for every effect type. An effect's test file registers one case:
//
//   static const bool registered = registerEffectCase ({ "Chorus",
//       [] { return std::make_unique<KuChorusProcessor>(); }, { 8 } });
//
// and the suite in EffectHarnessTests.cpp runs every registered case through the same checks:
// ignored control indices change nothing bit for bit; blocks of 0, 1, 63, 512, 513 and 4096
// samples at 44.1, 48 and 96 kHz with random controls between blocks, on noise and on silence,
// give finite output with no subnormal values; controls set before prepareToPlay settle to the
// same sound as controls set after it.
struct EffectCase
{
    std::string name;
    std::function<std::unique_ptr<KuFxProcessorBase>()> create;
    std::vector<int> ignoredIndices; // control indices 0..8 the effect does not use
    double settleSeconds = 1.0;       // long enough for its slowest glide to reach float precision
    // For an effect with a free-running oscillator, whose phase depends on how its controls got
    // where they are: copies that phase, so two instances can be compared sample by sample.
    std::function<void (const KuFxProcessorBase& from, KuFxProcessorBase& to)> alignOscillatorPhase {};
};

inline void PrintTo (const EffectCase& effectCase, std::ostream* os) { *os << effectCase.name; }

bool registerEffectCase (EffectCase effectCase);
const std::vector<EffectCase>& registeredEffectCases();

// Builds, initialises and prepares an effect as its slot does.
std::unique_ptr<KuFxProcessorBase> makePreparedEffect (const EffectCase& effectCase, double rate, int blockSize);

// Fills a stereo buffer with uniform noise in -1..1 from the given generator.
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, int numSamples);

// The robustness table as one walk: for one rate and one input (noise or silence), an effect
// prepared at 512 samples runs three rounds of blocks of 0, 1, 63, 512, 513 and 4096 samples with
// random controls before each block (every control at one of its ends in the second round).
// `processed` sees each block after the effect ran on it.
void walkRobustnessTable (const EffectCase& effectCase, double rate, bool silent,
                          const std::function<void (const juce::AudioBuffer<float>& block, int numSamples)>& processed);

// Index of the first non-finite or subnormal sample in the first numSamples of any channel, or -1.
int firstBadSample (const juce::AudioBuffer<float>& buffer, int numSamples);

// Runs a 0.5-amplitude sine, the same on both channels, through the effect in blocks; returns
// `keep` samples per channel after the first `settle` samples.
std::vector<std::vector<float>> renderSine (KuFxProcessorBase& effect, double rate, double hz, int settle, int keep,
                                            int block = 256);
